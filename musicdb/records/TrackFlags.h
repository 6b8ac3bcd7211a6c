#pragma once

// The bits of a track's track_flags column, shared by the library, the analyser and the exchange.
namespace trackflags
{
inline constexpr int tempoAnalysisFailed = 1;
inline constexpr int analysed = 2;
inline constexpr int notAnalysable = 4; // never analysed again
inline constexpr int fileMissing = 8;
inline constexpr int userEdited = 16; // the user's tags win over a library import
inline constexpr int analysisFlags = 15;
} // namespace trackflags
