/* Emscripten's OpenAL links with no download. Node has no Web Audio, so the device is absent. */
#include <AL/al.h>
#include <AL/alc.h>
#include <stdio.h>

int main(void) {
  ALCdevice* device = alcOpenDevice(NULL);
  printf("openal: linked; device %s (none under node)\n", device ? "opened" : "absent");
  if (device) {
    ALCcontext* context = alcCreateContext(device, NULL);
    alcMakeContextCurrent(context);
    ALuint source = 0;
    alGenSources(1, &source);
    alDeleteSources(1, &source);
    alcMakeContextCurrent(NULL);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }
  return 0;
}
