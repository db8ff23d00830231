// The player's volumes: the master scales the device's volume under the
// game's own listener volume, music and effects scale their own sources,
// and a change reaches the voices already playing.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

namespace {

class RecordedAudio : public engine::AudioBackend {
 public:
  std::map<uint32_t, float>* volumes;
  float* master;
  void play(uint32_t voice, const engine::AudioClip&, float volume, float, bool) override { (*volumes)[voice] = volume; }
  void stop(uint32_t voice) override { volumes->erase(voice); }
  void setVoice(uint32_t voice, float volume, float) override { (*volumes)[voice] = volume; }
  void setMasterVolume(float v) override { *master = v; }
};

class AudioMix : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
    auto backend = std::make_unique<RecordedAudio>();
    backend->volumes = &volumes, backend->master = &master;
    engine().audio().setBackend(std::move(backend));
  }
  engine::AudioSource& source(const std::string& name, bool music) {
    auto* s = scene().createObject(name)->addComponent<engine::AudioSource>();
    s->setClip(engine().assets().get<engine::AudioClip>("beep"));
    s->setVolume(0.8f);
    s->setMusic(music);
    s->setLoop(true);
    return *s;
  }
  std::map<uint32_t, float> volumes;
  float master = -1;
};

}  // namespace

TEST_F(AudioMix, MasterMusicAndEffectsScaleTheirSoundsAndReachPlayingVoices) {
  engine::AudioSource& song = source("Song", true);
  engine::AudioSource& horn = source("Horn", false);
  song.play();
  horn.play();
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_FLOAT_EQ(volumes.begin()->second, 0.8f);

  engine().audio().setMix({0.5f, 0.25f, 1});
  EXPECT_FLOAT_EQ(master, 0.5f);
  EXPECT_FLOAT_EQ(volumes.begin()->second, 0.2f);  // the song: its own 0.8 at a quarter
  EXPECT_FLOAT_EQ(volumes.rbegin()->second, 0.8f);  // the horn: effects at full
  // The game's own listener volume (pause sets 0) stays under the master.
  engine::AudioListener::setVolume(0);
  EXPECT_FLOAT_EQ(master, 0);
  engine::AudioListener::setVolume(1);
  EXPECT_FLOAT_EQ(master, 0.5f);
  // Out of range is kept within 0..1.
  engine().audio().setMix({2, -1, 0.5f});
  EXPECT_FLOAT_EQ(master, 1);
  EXPECT_FLOAT_EQ(volumes.begin()->second, 0);
  EXPECT_FLOAT_EQ(volumes.rbegin()->second, 0.4f);
}
