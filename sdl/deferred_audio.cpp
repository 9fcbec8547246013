/*
 * Stands in for an audio output until one is attached, then passes every call on. Before that,
 * effects are dropped, while the latest music request is kept.
 */
#include "sdl/deferred_audio.h"

namespace sdl {

void DeferredAudio::Attach(std::unique_ptr<engine::AudioOutput> output) {
  // Without a device it goes on as SilentAudio does.
  if (!output) return;
  output_ = std::move(output);
  // An empty track_ means no music is wanted, either never requested or stopped since.
  if (!track_.empty()) output_->PlayMusic(track_, volume_);
  track_.clear();
}

void DeferredAudio::PlayEffect(const std::string& clip, float volume) {
  if (output_) output_->PlayEffect(clip, volume);
}

void DeferredAudio::PlayMusic(const std::string& track, float volume) {
  if (output_) return output_->PlayMusic(track, volume);
  track_ = track;
  volume_ = volume;
}

void DeferredAudio::StopMusic() {
  if (output_) return output_->StopMusic();
  track_.clear();
}

bool DeferredAudio::MusicPlaying() const {
  return output_ ? output_->MusicPlaying() : !track_.empty();
}

}  // namespace sdl
