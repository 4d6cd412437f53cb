// Alert sounds: a WAV file's samples queued to the audio device, so playing
// never waits. The device opens on first use and stays open.
#include <cstdio>

#include "SdlBackendImpl.h"
#include "SdlThread.h"
#include "dui/DuiSystem.h"

void CSdlBackend::PlaySound(const std::string& name, const std::string& wavBytes) {
  {
    std::lock_guard lk(m_impl->mutex);
    m_impl->sounds.emplace_back(name, wavBytes);
  }
  m_impl->Wake();
}

std::vector<std::string> CSdlBackend::GetPlayedSounds() const {
  std::lock_guard lk(m_impl->mutex);
  return m_impl->played;
}

void CSdlBackend::Impl::PlayPendingSounds() {
  SDL_ON_PLATFORM_THREAD();
  std::deque<std::pair<std::string, std::string>> taken;
  {
    std::lock_guard lk(mutex);
    taken.swap(sounds);
  }
  for (auto& [name, bytes] : taken) {
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length)) {
      DuiSystem::WriteLog(1, "sound %s: not a WAV file that can be played (%s)", name.c_str(), SDL_GetError());
      continue;
    }
    // Each sound goes through a device opened in its own format; a new alert
    // cuts off the one still playing.
    if (audio) SDL_CloseAudioDevice(audio);
    audio = 0;
    if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
      audio = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (!audio) {
      DuiSystem::WriteLog(1, "sound %s: no audio device (%s)", name.c_str(), SDL_GetError());
    } else {
      SDL_QueueAudio(audio, samples, length);
      SDL_PauseAudioDevice(audio, 0);
      std::lock_guard lk(mutex);
      played.push_back(name);
    }
    SDL_FreeWAV(samples);
  }
}
