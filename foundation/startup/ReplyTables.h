#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

// The key-to-code tables of the web service's replies.
namespace startup
{
struct ReplyEntry
{
    std::string_view key;
    int code;
};

inline constexpr std::array<ReplyEntry, 2> replyAttributes{{
    {"result", 0},
    {"failureReason", 1},
}};

// FailureReason: why the web service refused a request.
inline constexpr std::array<ReplyEntry, 13> failureReasons{{
    {"serverInternalProblems", 0},
    {"serviceCurrentlyDisabled", 1},
    {"unsupportedClientVersion", 2},
    {"invalidLogin", 3},
    {"uploadingLimitReached", 4},
    {"publicationLimitReached", 5},
    {"noSession", 6},
    {"invalidSession", 7},
    {"noFileOrTooLargeFileSelected", 8},
    {"problemsWithMixDocument", 9},
    {"failedStreamPublicationRules", 10},
    {"badTrackUploaded", 11},
    {"mixNameOccupied", 12},
}};

// The code of a key (exact, case-sensitive), or nothing when the table does not hold it.
constexpr std::optional<int> findReplyCode(std::span<const ReplyEntry> table, std::string_view key)
{
    for (const auto& entry : table)
        if (entry.key == key)
            return entry.code;
    return std::nullopt;
}
} // namespace startup
