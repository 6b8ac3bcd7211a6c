#pragma once

#include <filesystem>
#include <string>
#include <vector>

// aubio, the outside judge of the kit's onsets and beats: mono audio at 44100 Hz written as a
// 16-bit WAV file (through sox), and the times in seconds that an aubio command reports for it.
std::filesystem::path writeWavFile(const std::vector<float>& audio, const std::filesystem::path& folder,
                                   const std::string& name);
// command: "onset" or "beat".
std::vector<double> aubioTimes(const std::string& command, const std::filesystem::path& wav);
