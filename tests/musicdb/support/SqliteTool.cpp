#include "tests/musicdb/support/SqliteTool.h"

#include <boost/process.hpp>

#include <iterator>
#include <stdexcept>

std::string runSqliteTool(const std::string& databaseFile, const std::vector<std::string>& arguments)
{
    namespace bp = boost::process;
    std::vector<std::string> argv{"-batch", databaseFile};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    bp::ipstream output;
    bp::child tool(bp::search_path("sqlite3"), argv, bp::std_out > output, bp::std_err > bp::null);
    std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    tool.wait();
    if (tool.exit_code() != 0)
        throw std::runtime_error("sqlite3 failed on " + databaseFile);
    return text;
}

std::string sqliteToolQuery(const std::string& databaseFile, const std::string& sql)
{
    std::string text = runSqliteTool(databaseFile, {sql});
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
