#pragma once

namespace startup
{
// Language-key prefixes of the column titles of the library tables: a column's title is the
// translation of the prefix followed by the column's name.
inline constexpr char trackColumnKeyPrefix[] = "track_";
inline constexpr char mixColumnKeyPrefix[] = "mix_";
inline constexpr char caseColumnKeyPrefix[] = "case_";

// Local track locations in an iTunes library file start with this; removing it leaves the path.
inline constexpr char iTunesLocalFileUrlPrefix[] = "file://localhost/";
} // namespace startup
