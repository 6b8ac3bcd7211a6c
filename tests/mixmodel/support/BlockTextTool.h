#pragma once

#include "tests/support/ToolRunner.h"

#include <string>
#include <vector>

// What the test's point-block helper (support/block_text.py) prints for the arguments, without the
// final line break.
inline std::string blockTextTool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{std::string(VANTRELLE_TEST_SOURCE_DIR) + "/support/block_text.py"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::string answer = runTool("python3", all);
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}
