#pragma once

namespace startup
{
// The program's version text: written to the log at start-up, stored with every analysed track and
// sent to the web service.
inline constexpr char applicationVersion[] = "2.0.2.14170";
} // namespace startup
