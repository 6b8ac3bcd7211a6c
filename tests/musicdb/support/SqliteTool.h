#pragma once

#include <string>
#include <vector>

// Runs the sqlite3 command-line tool on a database file with an argument list (no shell) and
// returns what it printed, so that tests let SQLite's own tool judge the files the program writes.
std::string runSqliteTool(const std::string& databaseFile, const std::vector<std::string>& arguments);

// The tool's output of one SQL text, without the final line break.
std::string sqliteToolQuery(const std::string& databaseFile, const std::string& sql);
