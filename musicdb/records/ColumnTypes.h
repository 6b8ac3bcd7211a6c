#pragma once

// The declared type texts that the tables share, as the file's schema text writes them.
namespace columnType
{
inline constexpr const char* key = "INTEGER PRIMARY KEY AUTOINCREMENT";
inline constexpr const char* text = "VARCHAR(255)";
inline constexpr const char* shortText = "VARCHAR(32)";
inline constexpr const char* timestamp = "NUMBER(20)";
inline constexpr const char* count = "NUMBER(10)";
inline constexpr const char* smallNumber = "NUMBER(4)";
inline constexpr const char* flag = "NUMBER(1)";
} // namespace columnType
