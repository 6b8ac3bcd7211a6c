/*
 * Runs outside programs through Boost.Process and turns their exit codes into an exception or a
 * bool. The two throwing runners find the program on PATH, pipe one output stream and discard the
 * other, then hand the child and pipe to one helper that drains, waits and checks. The quiet
 * runner discards both streams and reports only success.
 */
#include "tests/support/ToolRunner.h"

#include <boost/process.hpp>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace bp = boost::process;

namespace
{
boost::filesystem::path toolPath(const std::string& program)
{
    const auto path = bp::search_path(program);
    if (path.empty())
        throw std::runtime_error(program + " is not installed (scripts/setup installs it)");
    return path;
}

std::string finished(bp::child& tool, bp::ipstream& stream, const std::string& program)
{
    // Reading to end of file comes before the wait: a tool that fills the pipe would otherwise
    // block on writing while this process blocks on its exit.
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    tool.wait();
    if (tool.exit_code() != 0)
        throw std::runtime_error(program + " failed with exit code " + std::to_string(tool.exit_code()));
    return text;
}
} // namespace

std::string runTool(const std::string& program, const std::vector<std::string>& arguments)
{
    bp::ipstream output;
    bp::child tool(toolPath(program), arguments, bp::std_out > output, bp::std_err > bp::null);
    return finished(tool, output, program);
}

std::string runToolForReport(const std::string& program, const std::vector<std::string>& arguments)
{
    bp::ipstream report;
    bp::child tool(toolPath(program), arguments, bp::std_out > bp::null, bp::std_err > report);
    return finished(tool, report, program);
}

bool runToolQuietly(const std::string& program, const std::vector<std::string>& arguments)
{
    // A program that is not installed gives false here, where the other runners throw.
    const auto path = bp::search_path(program);
    if (path.empty())
        return false;
    bp::child tool(path, arguments, bp::std_out > bp::null, bp::std_err > bp::null);
    tool.wait();
    return tool.exit_code() == 0;
}

double soxStatValue(const std::string& report, const std::string& label)
{
    const auto at = report.find(label + ":");
    if (at == std::string::npos)
        return std::numeric_limits<double>::quiet_NaN();
    // The + 1 skips the colon, and strtod passes over the padding: "Maximum amplitude:     0.5"
    // gives 0.5.
    return std::strtod(report.c_str() + at + label.size() + 1, nullptr);
}

std::string sha256sumOf(const std::string& path)
{
    return runTool("sha256sum", {path});
}
