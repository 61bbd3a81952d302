/*
 * Drives the sound effects through a fake audio system whose voices append each load, start and
 * stop to one shared log, with the file name and whether the call ran on the UI thread. The
 * fixture writes a short wave file for every effect into a temporary wav folder, points a media
 * directory at it and captures message boxes. Tests then check load order, cutting off a still
 * sounding effect, the on/off switch, missing files, plays handed from a worker to the UI thread,
 * and the report when the loader or playback cannot be created. Take empties the log between
 * steps.
 */
#include "desk/media/CMediaDirectory.h"
#include "desk/sound/CSoundEffects.h"
#include "platform/msgbox/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace desk;
using namespace desk::sound;

namespace {

// One call on a fake voice; defaulted equality lets tests compare whole expected sequences.
struct VoiceEvent {
    std::string file;
    std::string action; // "load", "start 2", "stop"
    bool onUiThread;
    bool operator==(const VoiceEvent&) const = default;
};

// Shared by the fake audio system and all its voices; loader and playback set what CreateLoader
// and CreatePlayback return, so a test can make either fail.
struct AudioLog {
    std::vector<VoiceEvent> events;
    bool loader = true;
    bool playback = true;
};

class CFakeVoice : public ISoundVoice {
public:
    explicit CFakeVoice(AudioLog& log) : m_log(log) {}
    bool Load(const QString& path) override {
        // The file name is set before logging so the load event carries it; Load fails only when
        // the file does not exist.
        m_file = QFileInfo(path).fileName().toStdString();
        Log("load");
        m_path = path;
        return QFile::exists(path);
    }
    void Start(int plays) override {
        Log("start " + std::to_string(plays));
        // Only Stop clears the sounding flag here, so a voice stays sounding after Start, which is
        // why the expected logs show a stop before each later start.
        m_sounding = true;
    }
    void Stop() override {
        Log("stop");
        m_sounding = false;
    }
    bool IsSounding() const override { return m_sounding; }
    void Finish() { m_sounding = false; }

private:
    void Log(std::string action) {
        // Tests expect true here for every load, start and stop.
        m_log.events.push_back(
            {m_file, std::move(action), QThread::currentThread() == qApp->thread()});
    }
    AudioLog& m_log;
    std::string m_file;
    QString m_path;
    bool m_sounding = false;
};

class CFakeAudio : public IAudioSystem {
public:
    explicit CFakeAudio(AudioLog& log) : m_log(log) {}
    bool CreateLoader() override { return m_log.loader; }
    bool CreatePlayback() override { return m_log.playback; }
    std::unique_ptr<ISoundVoice> CreateVoice() override {
        return std::make_unique<CFakeVoice>(m_log);
    }

private:
    AudioLog& m_log;
};

// A 16-bit mono PCM WAVE of n samples.
QByteArray waveFile(int samples) {
    // Two bytes per sample with only the high byte set, giving values 0 to 63 in steps of 7 (i =
    // 10 gives 70 & 0x3F = 6).
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        data[2 * i + 1] = char((i * 7) & 0x3F);
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // RIFF size is 36 plus the data, then a 16-byte fmt chunk: format 1 (PCM), one channel, 22050
    // Hz, byte rate 44100 = 22050 × 2, block align 2, 16 bits, then the data chunk.
    return "RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
           le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) +
           data;
}

class SoundEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(QDir(m_tmp.path()).mkpath(QStringLiteral("wav")));
        // Every effect gets a file, so a test that wants one missing removes it afterwards.
        for (Effect e : media::soundLoadOrder())
            WriteWave(e);
        ASSERT_TRUE(m_dir.Set(m_tmp.path().toStdString()));
    }
    void WriteWave(Effect e) {
        QFile file(m_tmp.path() + QStringLiteral("/wav/") +
                   QString::fromLatin1(media::soundFile(e)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 2205 samples at 22050 Hz is a tenth of a second.
        file.write(waveFile(2205));
    }
    std::unique_ptr<CSoundEffects> Make() {
        return std::make_unique<CSoundEffects>(std::make_unique<CFakeAudio>(m_log));
    }
    // Returns the events so far and empties the log, so each check sees only what happened since
    // the last Take.
    std::vector<VoiceEvent> Take() { return std::exchange(m_log.events, {}); }

    QTemporaryDir m_tmp;
    media::CMediaDirectory m_dir;
    AudioLog m_log;
    platform::CScopedMessageBoxHook m_box;
};

TEST_F(SoundEffectsTest, LoadsTheSevenFilesOnceInOrder) {
    auto sounds = Make();
    sounds->LoadAll(m_dir, nullptr);
    // The second LoadAll adds no events, so each file loads once.
    sounds->LoadAll(m_dir, nullptr);
    const std::vector<std::string> order = {"butup.wav",    "autodisc.wav", "ball_down.wav",
                                            "clonem.wav",   "rgnm.wav",     "hurry.wav",
                                            "SlideDown.wav"};
    const auto events = Take();
    ASSERT_EQ(events.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(events[i], (VoiceEvent{order[i], "load", true}));
    EXPECT_TRUE(m_box.Calls().empty());
}

TEST_F(SoundEffectsTest, ANewEffectCutsOffTheOneStillSounding) {
    auto sounds = Make();
    sounds->LoadAll(m_dir, nullptr);
    Take();
    sounds->Play(Effect::CueContact);
    // The first autodisc voice is still sounding, so replaying it stops it before starting again.
    sounds->Play(Effect::CueContact);
    sounds->Play(Effect::BallDown);
    EXPECT_EQ(Take(), (std::vector<VoiceEvent>{{"autodisc.wav", "start 2", true},
                                               {"autodisc.wav", "stop", true},
                                               {"autodisc.wav", "start 2", true},
                                               {"autodisc.wav", "stop", true},
                                               {"ball_down.wav", "start 2", true}}));
}

TEST_F(SoundEffectsTest, SwitchingOffSilencesEverythingAndOnAgainNeedsNoReload) {
    auto sounds = Make();
    sounds->LoadAll(m_dir, nullptr);
    Take();
    sounds->SetEnabled(false);
    sounds->Play(Effect::Hurry);
    sounds->Play(Effect::Strike);
    // Disabled plays reach no voice at all, not even as stops.
    EXPECT_TRUE(Take().empty());
    sounds->SetEnabled(true);
    sounds->Play(Effect::Hurry);
    // Re-enabling loads nothing again; the only event is the start.
    EXPECT_EQ(Take(), (std::vector<VoiceEvent>{{"hurry.wav", "start 2", true}}));
}

TEST_F(SoundEffectsTest, SoundSwitchedOnAfterASilentStartIsHeard) {
    auto sounds = Make();
    sounds->SetEnabled(false);
    sounds->LoadAll(m_dir, nullptr);
    // Loading while disabled is held back, and turning sound on performs the seven loads.
    EXPECT_TRUE(Take().empty()) << "a disabled effect does not load";
    sounds->SetEnabled(true);
    EXPECT_EQ(Take().size(), 7u);
    sounds->Play(Effect::GiveUp);
    EXPECT_EQ(Take(), (std::vector<VoiceEvent>{{"SlideDown.wav", "start 2", true}}));
}

TEST_F(SoundEffectsTest, AMissingFileLeavesOnlyThatEffectSilent) {
    // Only this effect's Load fails; the other six load and no message box appears.
    QFile::remove(m_tmp.path() + QStringLiteral("/wav/clonem.wav"));
    auto sounds = Make();
    sounds->LoadAll(m_dir, nullptr);
    EXPECT_FALSE(sounds->IsLoaded(Effect::CueBallDown));
    EXPECT_TRUE(sounds->IsLoaded(Effect::BallDown));
    Take();
    sounds->Play(Effect::CueBallDown);
    sounds->Play(Effect::BallDown);
    EXPECT_EQ(Take(), (std::vector<VoiceEvent>{{"ball_down.wav", "start 2", true}}));
    EXPECT_TRUE(m_box.Calls().empty());
}

TEST_F(SoundEffectsTest, CallsFromTheShotWorkerStartOnTheUiThreadInOrder) {
    auto sounds = Make();
    sounds->LoadAll(m_dir, nullptr);
    Take();
    std::thread worker([&] {
        sounds->Play(Effect::Strike);
        sounds->Play(Effect::CueContact);
    });
    worker.join();
    // Plays from a non-UI thread are queued, so no voice is touched until the UI thread's event
    // loop runs.
    EXPECT_TRUE(Take().empty()) << "nothing starts on the worker";
    // The queued plays run here in call order, with the stop before the second start.
    QCoreApplication::processEvents();
    EXPECT_EQ(Take(), (std::vector<VoiceEvent>{{"butup.wav", "start 2", true},
                                               {"butup.wav", "stop", true},
                                               {"autodisc.wav", "start 2", true}}));
}

TEST_F(SoundEffectsTest, QueuedCallsDieWithTheEffects) {
    auto sounds = Make();
    sounds->LoadAll(m_dir, nullptr);
    Take();
    std::thread worker([&] { sounds->Play(Effect::Strike); });
    worker.join();
    // Destroying the effects first must drop the queued play, so processing events afterwards
    // starts nothing.
    sounds.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SoundEffectsTest, AMissingAudioSystemIsReportedAndLeavesTheDeskSilent) {
    struct Case {
        bool loader, playback;
        const char* text;
    };
    for (const Case c : {Case{false, true, "IID_IDirectMusicLoader8 没建立"},
                         Case{true, false, "IID_IDirectMusicPerformance8 没建立"}}) {
        m_box.clear();
        m_log.loader = c.loader;
        m_log.playback = c.playback;
        auto sounds = Make();
        sounds->LoadAll(m_dir, nullptr);
        sounds->Play(Effect::Strike);
        // LoadAll and Play together give exactly one message box, with empty caption and no icon,
        // and no voice is ever created, loaded or started.
        ASSERT_EQ(m_box.Count(), 1u) << c.text;
        EXPECT_EQ(m_box.Calls()[0].text, QString::fromUtf8(c.text));
        EXPECT_TRUE(m_box.Calls()[0].caption.isEmpty());
        EXPECT_EQ(m_box.Calls()[0].icon, platform::MsgIcon::None);
        EXPECT_TRUE(Take().empty());
    }
}

// The real audio interface, on a machine that may have no audio device:
// loading and playing (also from another thread) must be silent and safe.
TEST_F(SoundEffectsTest, QtMultimediaRunsSilentlyWithoutAnAudioDevice) {
    // Uses the real Qt audio backend; with rgnm.wav removed, GameOver reports not loaded while
    // Strike loads.
    CSoundEffects sounds(makeQtAudioSystem());
    QFile::remove(m_tmp.path() + QStringLiteral("/wav/rgnm.wav"));
    sounds.LoadAll(m_dir, nullptr);
    EXPECT_TRUE(sounds.IsLoaded(Effect::Strike));
    EXPECT_FALSE(sounds.IsLoaded(Effect::GameOver));
    for (Effect e : media::soundLoadOrder())
        sounds.Play(e);
    std::thread worker([&] { sounds.Play(Effect::CueContact); });
    worker.join();
    QCoreApplication::processEvents();
    sounds.SetEnabled(false);
    sounds.Play(Effect::Hurry);
    // None of this may show a message box, even with no audio device.
    EXPECT_TRUE(m_box.Calls().empty());
}

} // namespace
