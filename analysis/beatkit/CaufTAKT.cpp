/*
 * Finds the beats of a track by joining a periodicity tempo, an onset detector and a beat tracker.
 * PreAnalysis() takes the audio in blocks and feeds both the tempo buffer and the detector;
 * FinishPreAnalysis() closes the detector, trains the tracker, settles the tempo and sets ready.
 * Process() then runs the tracker over the onsets and refills beats, which the tempo and downbeat
 * queries read, and handedOut, from which GetBeatMark() answers. These steps share tempoEstimate,
 * parameters and beats, so their order matters.
 */
#include "analysis/beatkit/CaufTAKT.h"

#include "analysis/beatkit/BeatTempo.h"
#include "analysis/beatkit/CDaLoopa.h"
#include "analysis/beatkit/KickHalf.h"
#include "analysis/beatkit/KitResult.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr int tempoBufferSeconds = 24;
constexpr int beatCapacity = 8192;
// With a frame of 2048 and a hop of 256, 4096 samples give the estimator (4096 - 2048) / 256 = 8
// frames.
constexpr int fewestEstimateSamples = 4096;
constexpr int estimatorLevels = 3;
constexpr int estimatorFrame = 2048;
constexpr int estimatorHop = 256;
constexpr float doubledAtOrBelow = 55.0f;
constexpr float halvedAbove = 150.0f;
constexpr float histogramAgreement = 0.94f;
constexpr int fewestTrackedOnsets = 7;
constexpr float histogramGain = 1.1f;
constexpr float trackingStrengthWeight = 0.05f;
} // namespace

int CaufTAKT_If::CreateInstance(CaufTAKT_If** out, int sampleRate, int channels)
{
    if (out == nullptr)
        return kitresult::invalidArgument;
    *out = nullptr;
    // The detector's own reason for failing is not passed on: a sample rate that is too low also
    // comes back as creationFailed.
    std::unique_ptr<COnsetTracking> onsets;
    if (COnsetTracking::create(onsets, sampleRate, channels) != kitresult::ok)
        return kitresult::creationFailed;
    try
    {
        auto kit = std::make_unique<CaufTAKT>(sampleRate, channels, std::move(onsets));
        if (kit->beatMarks().reserve(beatCapacity) != kitresult::ok)
            return kitresult::creationFailed;
        *out = kit.release();
        return kitresult::ok;
    }
    catch (const std::bad_alloc&)
    {
        return kitresult::creationFailed;
    }
}

int CaufTAKT_If::DestroyInstance(CaufTAKT_If** inst)
{
    if (inst == nullptr || *inst == nullptr)
        return kitresult::invalidArgument;
    delete static_cast<CaufTAKT*>(*inst);
    *inst = nullptr;
    return kitresult::ok;
}

void destroyKit(CaufTAKT_If* kit)
{
    // Only this function's copy of the pointer is set to null, so the caller must drop its own.
    CaufTAKT_If::DestroyInstance(&kit);
}

CaufTAKT::CaufTAKT(int sampleRate_, int channels, std::unique_ptr<COnsetTracking> onsetTracker_)
    : sampleRate(sampleRate_), channelCount(channels), buffer(tempoBufferSeconds * sampleRate_),
      onsetTracker(std::move(onsetTracker_))
{
}

CBeatTrack& CaufTAKT::tracker()
{
    if (beatTracker == nullptr)
        beatTracker = std::make_unique<CBeatTrack>(onsetTracker->getOnsetMarks(), beats, tempoEstimate,
                                                   static_cast<float>(sampleRate));
    return *beatTracker;
}

int CaufTAKT::Reset()
{
    onsetTracker->getOnsetMarks().clear();
    beats.clear();
    if (beatTracker != nullptr)
        beatTracker->Init(0.0f, parameters, exponent, 0);
    ready = false;
    tempoEstimate = 0.0f;
    buffer.reset();
    trackerGain = 1.0f;
    tempoRelation = -1;
    handedOut.clear();
    beatsTracked = false;
    return kitresult::ok;
}

int CaufTAKT::PreAnalysis(float** channels, int n)
{
    if (channels == nullptr || n <= 0)
        return kitresult::ok;
    buffer.append(channels, channelCount, n);
    onsetTracker->process(channels, n);
    const COnsetMarks& onsets = onsetTracker->getOnsetMarks();
    // The buffer is aligned once, to the first onset; until there is one, unalign() is called
    // after every block.
    if (onsets.getCount() == 0)
        buffer.unalign();
    else if (!buffer.isAligned())
        buffer.alignTo(onsets.getPosition(0));
    return kitresult::ok;
}

float CaufTAKT::periodicityTempo() const
{
    CDaLoopa estimator(estimatorLevels, estimatorFrame, estimatorHop, buffer.size(), sampleRate);
    estimator.analyse(buffer.data());
    return estimator.getTempo();
}

// A fresh tracker on the onsets, its agents set up and trained on timing alone, kept as the
// parameters of every later tracking.
void CaufTAKT::trainTracker()
{
    beatTracker.reset();
    CBeatTrack& fresh = tracker();
    fresh.SetStrengthWeight(0.0f);
    fresh.SetTempoSmoothing(1);
    fresh.PreStep();
    fresh.PreStep();
    const AgentRecord* agents = nullptr;
    fresh.GetAgents(&agents, &exponent);
    // The trained agents are copied out so that they do not depend on this tracker, which the next
    // trainTracker() destroys; Init() and InitWithGain() take them from parameters.
    std::copy_n(agents, agentCount, parameters);
    ready = true;
}

int CaufTAKT::FinishPreAnalysis(bool estimate)
{
    float periodicity = 0.0f;
    tempoEstimate = 0.0f;
    if (estimate && buffer.size() >= fewestEstimateSamples)
    {
        periodicity = periodicityTempo();
        tempoEstimate = periodicity <= doubledAtOrBelow ? 2.0f * periodicity : periodicity;
    }
    buffer.release();
    onsetTracker->finish();
    trainTracker();

    if (tempoEstimate > halvedAbove)
        tempoEstimate /= 2.0f;
    // This first tracking starts from the rough tempo and with the strength weight of 0 that
    // trainTracker() set; its beats serve the histogram below. It must come after trainTracker(),
    // as Process() refuses to run until ready is set.
    Process(histogramGain, 0, false, true);
    float histogram = histogramTempoOfBeats(beats, sampleRate);
    if (histogram > halvedAbove)
        histogram /= 2.0f;
    if (tempoEstimate > 0.0f)
    {
        // For an estimate of 100, a histogram tempo of 95 agrees to 0.95 and the estimate stays;
        // 93 agrees only to 0.93 and replaces it.
        if (1.0f - std::abs(tempoEstimate - histogram) / tempoEstimate < histogramAgreement)
            tempoEstimate = histogram;
        if (tempoEstimate <= doubledAtOrBelow)
            tempoEstimate *= 2.0f;
        tempoRelation = relationOf(periodicity);
    }
    tracker().SetStrengthWeight(trackingStrengthWeight);
    return kitresult::ok;
}

// Which multiple of the periodicity tempo lies nearest the settled estimate.
int CaufTAKT::relationOf(float periodicity) const
{
    struct Candidate
    {
        float factor;
        int code;
    };
    // The factors 2.0 and 0.5 share code 0 with the plain tempo but must be listed. For a
    // periodicity of 120 and a settled 60, 0.75 gives 90, which is nearer than 120 and would leave
    // code 2; 0.5 then hits 60 exactly and sets code 0.
    constexpr Candidate candidates[] = {{1.25f, 1}, {0.75f, 2}, {1.5f, 2}, {2.0f, 0}, {0.5f, 0}};
    float best = std::abs(periodicity - tempoEstimate);
    int code = 0;
    for (const Candidate& candidate : candidates)
    {
        const float distance = std::abs(candidate.factor * periodicity - tempoEstimate);
        if (distance < best)
        {
            best = distance;
            code = candidate.code;
        }
    }
    return code;
}

bool CaufTAKT::IsTempoBufferFull()
{
    return buffer.isFull();
}

float CaufTAKT::EstimateTempoFromBuffer()
{
    // Unlike FinishPreAnalysis(), this stores the periodicity tempo as it comes, with no doubling,
    // halving or histogram check.
    tempoEstimate = buffer.size() < fewestEstimateSamples ? 0.0f : periodicityTempo();
    return tempoEstimate;
}

int CaufTAKT::GetAnalysisInfo(const MarkRecord** onsets, int* onsetCount, const AgentRecord** agents,
                              int* agentTotal, float* exponentOut)
{
    if (!ready)
        return kitresult::notReady;
    if (onsets == nullptr || onsetCount == nullptr || agents == nullptr || agentTotal == nullptr || exponentOut == nullptr)
        return kitresult::invalidArgument;
    // The agents pointer leads to the kit's own array, so it must not be used after
    // DestroyInstance(), and its contents change with the next training.
    COnsetMarks& marks = onsetTracker->getOnsetMarks();
    *onsets = marks.getRecords(nullptr);
    *onsetCount = marks.getCount();
    *agents = parameters;
    *agentTotal = agentCount;
    *exponentOut = exponent;
    return kitresult::ok;
}

int CaufTAKT::SetExternalOnsets(const MarkRecord* onsets, int count)
{
    if (onsets == nullptr && count > 0)
        return kitresult::invalidArgument;
    // Training on the new onsets also sets ready, so Process() can follow without any
    // PreAnalysis(). A null pointer with count 0 gets this far and leaves no onsets.
    onsetTracker->getOnsetMarks().replaceAll(onsets, count);
    trainTracker();
    return kitresult::ok;
}

int CaufTAKT::SetInitialBPMEstimate(float bpm)
{
    CBeatTrack& beatTrack = tracker();
    tempoEstimate = bpm;
    beatTrack.Init(bpm, parameters, exponent, 0);
    return kitresult::ok;
}

void CaufTAKT::initialiseTracker(float gain, int startPosition)
{
    // A gain of 0 stands for no gain given: trackerGain keeps its value and the tracker is set up
    // without one.
    if (gain == 0.0f)
        tracker().Init(tempoEstimate, parameters, exponent, startPosition);
    else
    {
        trackerGain = gain;
        tracker().InitWithGain(tempoEstimate, gain, parameters, exponent, startPosition);
    }
}

int CaufTAKT::Process(float gain, int startPosition, bool keepBackward, bool tempoSmoothing)
{
    if (!ready || onsetTracker->getOnsetMarks().getCount() < fewestTrackedOnsets)
        return kitresult::notReady;
    initialiseTracker(gain, startPosition);
    beats.clear();
    tracker().SetTempoSmoothing(tempoSmoothing ? 1 : 0);
    tracker().BackwardPass();
    // With keepBackward the marks of the backward pass stay and the tracker is set up anew.
    // Without it the marks go, and the forward pass carries on from the state the backward pass
    // left.
    if (keepBackward)
        initialiseTracker(gain, startPosition);
    else
        beats.clear();
    tracker().ForwardPass();
    handedOut.assign(beats.getRecords(nullptr), beats.getRecords(nullptr) + beats.getCount());
    beatsTracked = true;
    return kitresult::ok;
}

int CaufTAKT::GetNumBeatMarks()
{
    return ready ? beats.getCount() : 0;
}

float CaufTAKT::GetBPM()
{
    return trackTempoOfBeats(beats);
}

// The tracker's marks alternate beat and offbeat. Where the kicks steadily mark one half, that half
// is the beat: broadband offbeats (open hats, bass, stabs) outweigh the kicks in the onset
// strengths, which alone would put the grid on the offbeats of four-on-the-floor music.
int CaufTAKT::GetFirstDownBeatEstimate(int beatsPerBar)
{
    if (!ready)
        return -1;
    // Only an even bar keeps its downbeats on one half: with 4 beats they fall on 0, 4, 8, all
    // even, but with 3 on 0, 3, 6.
    const int half = beatsPerBar % 2 == 0 ? kickMarkedHalf(beats, onsetTracker->getKickBand()) : -1;
    return half < 0 ? tracker().DownBeatPhase(beatsPerBar) : tracker().DownBeatPhaseOnHalf(beatsPerBar, half);
}

int CaufTAKT::GetBeatMark(Result* out, int index)
{
    if (!beatsTracked || out == nullptr || index < 0 || index >= static_cast<int>(handedOut.size()))
        return kitresult::invalidArgument;
    const MarkRecord& mark = handedOut[static_cast<std::size_t>(index)];
    *out = {mark.position, mark.tempo, mark.weight};
    return kitresult::ok;
}
