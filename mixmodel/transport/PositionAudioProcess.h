#pragma once

#include "audioengine/graph/StreamedAudioProcess.h"
#include "mixmodel/transport/BlockSmoother.h"

#include <atomic>
#include <cstdint>
#include <string>

// The transport of one play stream: it decides, block by block, which time-line position the clips
// below it render and at what rate, and hands that to them through the block's state fields
// (position, rate, glide, search, silent, discontinuity, fixedPeriod, forced).
//
//     PositionAudioProcess transport("MixStream", true);
//     transport.addProcess(clips);               // the children render what the transport asks
//     transport.setPlayRange(0.0, 1e100);
//     transport.seek(44100.0, true, false);      // the next block starts there, with a discontinuity
//     transport.setPlayMode(PositionAudioProcess::Play);
//     transport.process(block, block, nullptr, nullptr);   // once per engine block, audio thread
//
// Positions are time-line positions in engine samples. Operations documented as locked wait for
// the block being rendered; the plain accessors take no lock.
class PositionAudioProcess : public vexolin::audioengine::StreamedAudioProcess
{
public:
    enum PlayMode : std::int32_t
    {
        Stop = 0,
        Play = 1,
        PlayReverse = 2,
        FastForward = 3,
        FastReverse = 4,
        SearchForward = 5,
        SearchReverse = 6
    };

    // Reads the engine sample rate and block size once. With `strictLoop` a position that has
    // run past the loop's end plays on instead of wrapping back.
    PositionAudioProcess(std::string name, bool strictLoop);

    bool prepare(int blockSize, bool realtime) override;
    // Renders in.validLength samples into `out` (usually the same block) through the children.
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext,
                 vexolin::audioengine::EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

    // Locked. Setting the current mode again does nothing; a change calls playModeChanged.
    void setPlayMode(PlayMode mode);
    PlayMode getPlayMode();
    // Locked: the target while a jump is pending, else the position reached by the last block.
    double getPosition();
    // Locked. Not clamped here: the next block clamps the target to the play range.
    void seek(double position, bool markJump, bool force);
    // Locked: moves every position to `start` and the loop region to start ... start + 200.
    void setPlayRange(double start, double end);

    bool isScrubbing() const;
    // Releasing the scrub marks a jump.
    void setScrubbing(bool shouldScrub);
    bool isLoopEnabled() const;
    void setLoopEnabled(bool shouldLoop);
    // Locked. Both keep the region at least minimumLength long and inside the play range.
    void setLoopStart(int start, double minimumLength);
    void setLoopEnd(int end, double minimumLength);
    int getLoopStart();
    int getLoopEnd();
    bool isVinylMode() const;
    void setVinylMode(bool shouldSmoothSpeed);

protected:
    // Called under the lock after setPlayMode changed the mode.
    virtual void playModeChanged(PlayMode mode);

    // Read by a reporting subclass's timer without the lock.
    std::atomic<double> renderedPosition{0.0};
    std::atomic<double> lastReportedPosition{0.0};

private:
    struct Piece
    {
        int length;
        bool jump;
    };

    void followScrubGlide(double smoothed);
    double smoothedSpeed();
    // Shortens the piece at the loop's edge, wrapping the head position first when it has passed it.
    void applyLoop(double& head, double rate, int remaining, Piece& piece);
    // Starts a new snippet when the last one is used up and bounds the piece by what it has left.
    void applySearch(double& head, Piece& piece);
    void renderPiece(vexolin::audioengine::AudioProcessBuffer& out, int offset, const Piece& piece, double head,
                     double speed, vexolin::audioengine::BlockContext* blockContext,
                     vexolin::audioengine::EventBuffer* events);
    bool isSearching() const;

    double targetPosition = 0.0;
    double glideDistance = 0.0;
    double normalSpeed = 1.0;
    double modeSpeed = 1.0;
    double fastSpeed = 20.0;
    PlayMode playMode = Stop;
    std::atomic<bool> scrubbing{false};
    bool gliding = false;
    std::atomic<bool> vinylMode{true};
    std::atomic<bool> loopEnabled{false};
    int loopStart = 0;
    int loopEnd = 200;
    double rangeStart = 0.0;
    double rangeEnd = 200.0;
    std::atomic<bool> jumpPending{false};
    bool stationary = true;
    int searchJump;
    int searchSnippet;
    int searchCountdown = 0;
    BlockSmoother speedSmoother;
    BlockSmoother positionSmoother;
    bool forcedSeek = false;
    const bool strictLoop;
};
