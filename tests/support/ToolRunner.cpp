#include "tests/support/ToolRunner.h"

#include <boost/process.hpp>

#include <iterator>
#include <stdexcept>

namespace bp = boost::process;

std::string runTool(const std::string& program, const std::vector<std::string>& arguments)
{
    const auto path = bp::search_path(program);
    if (path.empty())
        throw std::runtime_error(program + " is not installed (scripts/setup installs it)");
    bp::ipstream output;
    bp::child tool(path, arguments, bp::std_out > output, bp::std_err > bp::null);
    std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    tool.wait();
    if (tool.exit_code() != 0)
        throw std::runtime_error(program + " failed with exit code " + std::to_string(tool.exit_code()));
    return text;
}

bool runToolQuietly(const std::string& program, const std::vector<std::string>& arguments)
{
    const auto path = bp::search_path(program);
    if (path.empty())
        return false;
    bp::child tool(path, arguments, bp::std_out > bp::null, bp::std_err > bp::null);
    tool.wait();
    return tool.exit_code() == 0;
}
