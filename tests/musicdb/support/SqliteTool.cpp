#include "tests/musicdb/support/SqliteTool.h"

#include "tests/support/ToolRunner.h"

std::string runSqliteTool(const std::string& databaseFile, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"-batch", databaseFile};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runTool("sqlite3", argv);
}

std::string sqliteToolQuery(const std::string& databaseFile, const std::string& sql)
{
    std::string text = runSqliteTool(databaseFile, {sql});
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
