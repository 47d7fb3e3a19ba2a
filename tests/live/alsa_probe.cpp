// Loaded into the game with LD_PRELOAD: reports what the ALSA device was opened with and
// how often it ran dry, read from ALSA itself rather than from the game. Every line goes to
// the file named by ZIXA_ALSA_PROBE:
//   hw RATE PERIOD_FRAMES PERIODS BUFFER_FRAMES   after each snd_pcm_hw_params
//   prepare                                       each snd_pcm_prepare (the library and ALSA's
//                                                 own plugins call it while the device is
//                                                 readied; afterwards, to recover from an
//                                                 underrun)
//   underrun                                      each write refused because the device ran dry
// The types are ALSA's own, declared here so that no ALSA headers are needed.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {
struct snd_pcm_t;
struct snd_pcm_hw_params_t;
using snd_pcm_uframes_t = unsigned long;
using snd_pcm_sframes_t = long;
}

namespace {

void *alsa()
{
    static void *library = dlopen("libasound.so.2", RTLD_NOW);
    return library;
}

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(alsa() ? dlsym(alsa(), name) : nullptr);
}

void note(const char *format, unsigned long a = 0, unsigned long b = 0, unsigned long c = 0, unsigned long d = 0)
{
    const char *path = std::getenv("ZIXA_ALSA_PROBE");
    if (!path)
        return;
    if (FILE *f = std::fopen(path, "a")) {
        std::fprintf(f, format, a, b, c, d);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int snd_pcm_hw_params(snd_pcm_t *pcm, snd_pcm_hw_params_t *params)
{
    static auto set = real<int (*)(snd_pcm_t *, snd_pcm_hw_params_t *)>("snd_pcm_hw_params");
    static auto rate = real<int (*)(const snd_pcm_hw_params_t *, unsigned *, int *)>("snd_pcm_hw_params_get_rate");
    static auto period =
        real<int (*)(const snd_pcm_hw_params_t *, snd_pcm_uframes_t *, int *)>("snd_pcm_hw_params_get_period_size");
    static auto periods =
        real<int (*)(const snd_pcm_hw_params_t *, unsigned *, int *)>("snd_pcm_hw_params_get_periods");
    static auto buffer =
        real<int (*)(const snd_pcm_hw_params_t *, snd_pcm_uframes_t *)>("snd_pcm_hw_params_get_buffer_size");
    if (!set)
        return -ENOSYS;
    const int result = set(pcm, params);
    if (result == 0 && rate && period && periods && buffer) {
        unsigned r = 0, n = 0;
        snd_pcm_uframes_t p = 0, b = 0;
        int dir = 0;
        rate(params, &r, &dir);
        period(params, &p, &dir);
        periods(params, &n, &dir);
        buffer(params, &b);
        note("hw %lu %lu %lu %lu\n", r, p, n, b);
    }
    return result;
}

extern "C" int snd_pcm_prepare(snd_pcm_t *pcm)
{
    static auto prepare = real<int (*)(snd_pcm_t *)>("snd_pcm_prepare");
    note("prepare\n");
    return prepare ? prepare(pcm) : -ENOSYS;
}

extern "C" snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t *pcm, const void *data, snd_pcm_uframes_t frames)
{
    static auto write = real<snd_pcm_sframes_t (*)(snd_pcm_t *, const void *, snd_pcm_uframes_t)>("snd_pcm_writei");
    const snd_pcm_sframes_t n = write ? write(pcm, data, frames) : -ENOSYS;
    if (n == -EPIPE)
        note("underrun\n");
    return n;
}
