/*
 * Feeds audio blocks to a beat kit and turns its answers into a tempo, analysis flags and a
 * compressed beat grid. prepare makes the kit and has to succeed first; the blocks then go in
 * playing order, and postProcess closes the run. firstNonSilentPosition links the phases: silence
 * before it is not passed on, so the kit counts from there and the stored positions are shifted
 * back by it. A kit error in a block is kept in errorSeen, which makes postProcess record the
 * track as analysed without tempo.
 */
#include "analysis/tracks/BpmAnalysis.h"

#include "analysis/beatkit/KitResult.h"
#include "analysis/tracks/BeatGridText.h"
#include "analysis/tracks/TempoFolding.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "foundation/logging/Logger.h"
#include "foundation/startup/NumericConstants.h"
#include "musicdb/records/TrackColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trackanalysis
{
namespace
{
constexpr int kitChannels = 2;
constexpr int beatsPerBar = 4;
constexpr int analysedWithoutTempo = 1;
constexpr int analysedWithTempo = 2;
// Set when the user edited the track's metadata; an import must not overwrite those edits.
constexpr int userEditedFlag = 16;
constexpr float lowestUsableBpm = 10.0f;

// The shared pointer carries destroyKit as its deleter, so the kit is not freed with plain delete.
// An empty pointer makes prepare answer false.
std::shared_ptr<CaufTAKT_If> makeBeatKit(int sampleRate, int channels)
{
    CaufTAKT_If* kit = nullptr;
    if (CaufTAKT_If::CreateInstance(&kit, sampleRate, channels) != kitresult::ok || kit == nullptr)
        return {};
    return std::shared_ptr<CaufTAKT_If>(kit, destroyKit);
}

juce::String kitError(const char* call, int result)
{
    return juce::String("BpmAnalysis: ") + call + " = " + juce::String(result);
}

// How many kit marks make one beat: the beat length at the second mark's tempo over the spacing of
// the first two marks, halves to even. 0 when the marks give no usable spacing.
int markersPerBeat(double sampleRate, const CaufTAKT_If::Result& first, const CaufTAKT_If::Result& second)
{
    // At 44100 Hz and tempo 120 a beat lasts 60 × 44100 / 120 = 22050 samples; marks 11025 apart
    // give 2 marks per beat.
    const double ratio =
        (60.0 * sampleRate / second.tempo) / (static_cast<double>(second.position) - first.position);
    // Two marks at the same position divide by zero, and marks in falling order give a negative
    // ratio; both end here.
    if (!std::isfinite(ratio) || ratio <= 0.0)
        return 0;
    // The cap comes before the cast because a double beyond the int range has no defined
    // conversion. A ratio of 2.5 gives 2, and 0.4 gives 0, which the caller treats as a failure.
    return static_cast<int>(std::nearbyint(std::min(ratio, double(std::numeric_limits<int>::max()))));
}
} // namespace

BpmAnalysis::BpmAnalysis() : BpmAnalysis(makeBeatKit) {}

BpmAnalysis::BpmAnalysis(KitMaker maker) : makeKit(std::move(maker)) {}

bool BpmAnalysis::prepare(std::int64_t /*lengthInSamples*/, int sampleRate)
{
    kit = makeKit(sampleRate, kitChannels);
    return kit != nullptr;
}

bool BpmAnalysis::isAlreadyDone(const tl::TrackMd& record)
{
    const bool flagged = (record.track_flags & (analysedWithoutTempo | analysedWithTempo)) != 0;
    // The flags alone do not suffice: when the result file has been deleted, the track counts as
    // not done.
    return flagged && juce::File(getCacheFilePath(structuredContentFolder, record.location, 0)).existsAsFile();
}

bool BpmAnalysis::isSilentLeadIn(const juce::AudioBuffer<float>& block) const
{
    // Only the lead-in is skipped. Leaving out a quiet passage later on would shift every kit
    // position after it.
    if (firstNonSilentPosition >= 0)
        return false;
    const int n = block.getNumSamples();
    // The louder channel decides, so sound on one side ends the lead-in. The block must have at
    // least two channels.
    const float level = std::max(block.getRMSLevel(0, 0, n), block.getRMSLevel(1, 0, n));
    return level < startup::tempoAnalysisStep;
}

bool BpmAnalysis::processBlock(const juce::AudioBuffer<float>& block)
{
    const int n = block.getNumSamples();
    if (isSilentLeadIn(block))
    {
        samplesSeen += n;
        return true;
    }
    // After three silent blocks of 4096 samples the first audible one sets this to 12288, the
    // start of that block and not the exact first loud sample.
    if (firstNonSilentPosition < 0)
        firstNonSilentPosition = samplesSeen;
    // The kit only reads the channels; its interface predates const.
    const int result = kit->PreAnalysis(const_cast<float**>(block.getArrayOfReadPointers()), n);
    if (result != kitresult::ok)
    {
        logError(kitError("m_aufTakt->PreAnalysis(floatBuffers, blockSize)", result));
        errorSeen = true;
        return false;
    }
    samplesSeen += n;
    return true;
}

bool BpmAnalysis::postProcess(const quellor::StreamFormat& format, TrackAnalysedData& result, tl::TrackMd& record,
                              std::uint64_t& columnMask)
{
    float foldedEstimate = 0.0f;
    const juce::String failure = trackBeats(format, result, foldedEstimate);
    if (failure.isNotEmpty())
        logError(failure);
    // The estimate is filled in before the later kit steps, so a failed run can still leave a
    // plausible number in it; the failure text has to be checked too.
    const bool tempoFound = failure.isEmpty() && foldedEstimate > lowestUsableBpm;
    if (tempoFound)
    {
        record.bpm = kit->GetBPM();
        columnMask |= trackColumnBit(TrackColumn::bpm);
    }
    // Earlier analysis bits are replaced and only the user's edit bit survives: 17 becomes 18 when
    // a tempo was found. A failed run sets its flag as well.
    record.track_flags = (tempoFound ? analysedWithTempo : analysedWithoutTempo) | (record.track_flags & userEditedFlag);
    columnMask |= trackColumnBit(TrackColumn::track_flags);
    return true;
}

juce::String BpmAnalysis::trackBeats(const quellor::StreamFormat& format, TrackAnalysedData& result, float& bpm)
{
    if (errorSeen)
        return "BpmAnalysis: postProcess detected earlier error in processBlock";
    if (const int r = kit->FinishPreAnalysis(true); r != kitresult::ok)
        return kitError("m_aufTakt->FinishPreAnalysis()", r);
    if (firstNonSilentPosition < 0)
        return "Too low magnitude";
    bpm = kit->GetBPMEstimate();
    // The folded value is both the kit's starting point for Process and, through the reference,
    // what postProcess compares with the lowest usable tempo.
    foldTempoIntoRange(bpm);
    if (const int r = kit->SetInitialBPMEstimate(bpm); r != kitresult::ok)
        return kitError("m_aufTakt->SetInitialBPMEstimate(bpm)", r);
    if (const int r = kit->Process(0, 0, false, false); r != kitresult::ok)
        return kitError("m_aufTakt->Process(0, 0, false, false)", r);
    const int firstDownBeat = kit->GetFirstDownBeatEstimate(beatsPerBar);
    CaufTAKT_If::Result first{};
    if (const int r = kit->GetBeatMark(&first, firstDownBeat); r != kitresult::ok)
        return kitError("m_aufTakt->GetBeatMark( &stBeatTrackResult, firstDownBeatEst)", r);
    CaufTAKT_If::Result second{};
    if (const int r = kit->GetBeatMark(&second, firstDownBeat + 1); r != kitresult::ok)
        return kitError("m_aufTakt->GetBeatMark( &stBeatTrackResult, firstDownBeatEst + 1)", r);
    const int marksPerBeat = markersPerBeat(format.sampleRate, first, second);
    if (marksPerBeat == 0)
        return "markersPerBeat == 0";
    // result is written only after all the checks above, so a failed run leaves its beat data as
    // it was.
    if (kit->GetNumBeatMarks() > 0)
    {
        result.setRealBeatLocations(encodeBeatGrid(*beatGrid(firstDownBeat, marksPerBeat)));
        result.setBeatStartOffset(firstNonSilentPosition + first.position);
    }
    return {};
}

// Every marksPerBeat-th mark from the down-beat's phase on; a mark that cannot be read still counts.
std::unique_ptr<juce::XmlElement> BpmAnalysis::beatGrid(int firstDownBeat, int marksPerBeat)
{
    auto beats = std::make_unique<juce::XmlElement>("beats");
    const int count = kit->GetNumBeatMarks();
    // Starting with a full counter lets the first readable mark through at once.
    int counter = marksPerBeat;
    // With firstDownBeat 5 and 2 marks per beat the loop starts at 5 % 2 = 1 and, if the marks can
    // be read, takes 1, 3, 5 and so on, so the down-beat itself is in the grid.
    for (int i = firstDownBeat % marksPerBeat; i < count; ++i, ++counter)
    {
        CaufTAKT_If::Result mark{};
        if (kit->GetBeatMark(&mark, i) != kitresult::ok || counter < marksPerBeat)
            continue;
        counter = 0;
        auto* beat = beats->createNewChildElement("beat");
        beat->setAttribute("pos", firstNonSilentPosition + mark.position);
        beat->setAttribute("bpm", static_cast<double>(mark.tempo));
        if (i == firstDownBeat)
            beat->setAttribute("firstDownBeat", 1);
    }
    return beats;
}
} // namespace trackanalysis
