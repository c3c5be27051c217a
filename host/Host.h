#pragma once
// The desktop host's engine driver: plays the Java half's part. It loads the game the way the Java half does
// (renderer start with a surface size, a frame every 1/60 s, close), answers the Java-half calls with
// stand-ins, injects touches and keys, moves the session's calendar with the frames, writes snapshots, and
// keeps the log and the run's failures. The scripted player (SessionPlayer) drives it.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioOutFile.h"
#include "FileWriterHold.h"
#include "HostOptions.h"
#include "ScreensSeen.h"
#include "TaggedFrames.h"
#include "base/Types.h"

namespace qx {
class HeadlessGLContext;
}

namespace host {

class Host {
public:
    static constexpr float kFrameSeconds = 1.f / 60.f;
    // The exit code of a run ended by --kill-at-frame, apart from every code a finished run gives.
    static constexpr int kKilledExitCode = 86;

    explicit Host(HostOptions options);
    ~Host();

    const HostOptions& options() const { return _options; }

    // Prepares the folders, the store and the stand-ins, and starts the renderer.
    bool start();

    // One frame, unless the run's bound of frames is reached (then a failure, once, and the clock stands
    // still). With a server, the frame first waits until the workers have done the requests and downloads
    // sent so far, however long they take, and the executor hands their replies to the game in the order of
    // the requests (TaskExecutor's ordered hand-overs), one a frame as on a device, none before the frame
    // after its request: what reaches the game in each frame is the same on every run, however fast the host
    // runs or loaded the machine is, so a session against a server plays the same each time. Every transfer
    // has its own timeout; a worker still busy after kSettleMilliseconds of real time fails the run (once:
    // the frames after it are not waited for, and need not be a replay's).
    void frame();
    static constexpr int kSettleMilliseconds = 120000;
    void runFrames(int frames);
    void runSeconds(double seconds);
    void tap(const qx::Vec2& designPoint);
    void drag(const qx::Vec2& from, const qx::Vec2& to, double seconds);
    // A touch held still at that point for that long, then released (a frame follows the release).
    void hold(const qx::Vec2& designPoint, double seconds);
    // A tap whose finger slides kStrokeReach points to the left and back before it lifts where it went down:
    // what a tap presses, the stroke presses, and a game that takes only moving touches sees a swipe. As many
    // frames as a tap.
    void stroke(const qx::Vec2& designPoint);
    static constexpr float kStrokeReach = 100.f;
    void back();
    void background();
    // Prints how long the app was away and whether the game kept its session.
    void foreground();
    // "kept" or "new": what the last foreground did to the session; "" before any foreground.
    const std::string& lastSessionOutcome() const { return _lastSessionOutcome; }
    // NAME.txt (the scene tree) and NAME.png (the picture) in the snapshot folder; nothing with --no-snapshots.
    bool snapshot(const std::string& name);
    // A PNG of the running scene at design resolution, at that path.
    bool writePicture(const std::string& path);

    // Class name of the running scene and of its first child ("-" when none).
    std::string runningSceneName() const;
    // The windows on screen (SceneQuery::shownPopups) and the open count, for a failure of a stuck session.
    std::string holdingPopups() const;

    // Every line logged since start.
    const std::vector<std::string>& log() const { return _log; }
    // A failure of the run: a "FAILED: WHAT [STEP]" line on standard output, with the steps.
    void fail(const std::string& what);
    int failures() const { return _failures; }
    int snapshots() const { return _snapshots; }
    // The longest frame's logic in the thread's processor time, in milliseconds, leaving out the frames
    // that load a scene (the running scene changes in them, or a change waits at their start or end). A frame's
    // logic includes the touches and keys handled before it: a device's game thread takes them in its frame.
    double longestFrameMs() const { return _longestFrameUs / 1000.0; }
    // What ran in that frame: the session's step, the running scene and the window on top after it.
    const std::string& longestFrameCause() const { return _longestFrameCause; }
    // The frames that loaded no scene and whose logic took longer than kFrameBudgetMs of processor time.
    static constexpr double kFrameBudgetMs = 4.0;
    // The fall in the texture cache's decoded bytes over a frame past which the host trims the heap.
    static constexpr size_t kPicturesFreedForTrim = 1u << 20;
    int framesOverBudget() const { return _framesOverBudget; }
    // Those of them past a 60 Hz display's frame, kFrameDeadlineMs: a frame a device shows late.
    static constexpr double kFrameDeadlineMs = 1000.0 / 60.0;
    int framesOverDeadline() const { return _framesOverDeadline; }
    // The pictures the texture cache decoded on the game thread in the frames that loaded no scene: a screen
    // opened in play whose pictures were not decoded ahead (openScreenWhenDecoded, the spin's preloads).
    uint64_t picturesDecodedInPlay() const { return _picturesDecodedInPlay; }
    // The spin-start, spin-end and level-up frames among those (a frame may be of more than one kind).
    const TaggedFrames& taggedFrames() const { return _tagged; }
    // The session's step now playing ("line 12: spin 20"), named by the longest frame's cause and by a failure.
    void setStep(std::string step) { _step = std::move(step); }
    // The file syncs the game made on its thread so far, without those of the host's own pictures.
    uint64_t gameFileSyncs() const;
    // Lets the background file writer go on if the host holds it, and waits until it has written everything.
    void waitForFileWrites();

    // --gl was asked for and no EGL context could be had (the start failed for that).
    bool noGL() const { return _noGL; }

    // Closes the game and its store; returns the exit code (0 without failures).
    int close();

private:
    [[noreturn]] void killNow();
    // The OWED line of --report-owed when what is owed differs from the last one printed, then the PENDING
    // line of the files the writer held behind that change; the writer goes on.
    void reportOwedChange();
    // Holds the background file writer from this frame's start over the frames before the kill
    // (--kill-holds-writes), or to the next frame's start when the owed prizes are reported: what the game
    // queues for the writer in them is lost at the kill, and the report names what was written after a change
    // of what is owed.
    void holdFileWriter();
    // The PAID line of --report-paid for a line the game logs when it pays an owed prize.
    void reportPaid(const std::string& line);
    void settleRequests();
    // Runs a touch's or key's dispatch, timed as part of the frame that follows.
    void dispatchInput(const std::function<void()>& dispatch);
    // The session's step, the running scene, the window on top and the pictures decoded since decodesBefore.
    std::string frameCause(uint64_t decodesBefore) const;
    void tagFrame(double spent, int spinsBefore, int levelBefore, uint64_t decodesBefore);

    HostOptions _options;
    std::vector<std::string> _log;
    // The --game-log file, line-buffered so that a killed run leaves every line logged before the kill.
    std::FILE* _gameLog = nullptr;
    int _failures = 0;
    int _snapshots = 0;
    int _nextTouchId = 1;
    // The calendar when the app went to the background, and what the last foreground did to the session.
    double _backgroundAt = 0.0;
    std::unique_ptr<qx::HeadlessGLContext> _glContext;
    bool _noGL = false;
    bool _glLost = false;  // in the background with --gl: no context until the foreground
    std::string _lastSessionOutcome;
    bool _frameLimitReached = false;
    bool _settleTimedOut = false;
    double _longestFrameUs = 0.0;
    std::string _longestFrameCause = "-";
    int _framesOverBudget = 0;
    int _framesOverDeadline = 0;
    uint64_t _picturesDecodedInPlay = 0;
    // What the input handled since the last frame took and what stood before it, for the frame that follows.
    bool _inputPending = false;
    double _inputUs = 0.0;
    const void* _inputScene = nullptr;
    bool _inputSwitch = false;
    uint64_t _inputDecodes = 0;
    int _inputSpins = 0;
    int _inputLevel = 0;
    // The end-of-spin notifications posted during the input or the frame under way.
    bool _measuring = false;
    bool _spinEndPosted = false;
    // A grid machine's spin under way: its end is seen when the machine stops spinning.
    bool _gridSpinning = false;
    TaggedFrames _tagged;
    ScreensSeen _screensSeen;
    std::string _step = "launch";
    uint64_t _hostFileSyncs = 0;
    std::string _owedReported = "0.00,0,0";
    std::unique_ptr<FileWriterHold> _writerHold;
    bool _closing = false;
    AudioOutFile _audioOut;
    std::vector<float> _audioFrame;
};

}  // namespace host
