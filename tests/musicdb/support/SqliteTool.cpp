#include "tests/musicdb/support/SqliteTool.h"

#include "tests/support/ToolRunner.h"

std::string runSqliteTool(const std::string& databaseFile, const std::vector<std::string>& arguments)
{
    // The program may hold a write lock for a moment (background analysis): wait for it, as the
    // program's own connections do, rather than fail with "database is locked".
    std::vector<std::string> argv{"-batch", "-cmd", ".timeout 5000", databaseFile};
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
