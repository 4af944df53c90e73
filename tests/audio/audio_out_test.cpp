// `groundwork run --audio-out FILE.wav`: the offline mix written as a WAV file, the run itself
// unchanged by it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/run_cli.h"

namespace {

class AudioOut : public gw::test::CliTest {
 protected:
  AudioOut() : CliTest("gw-audio-out-") {}
  // The store option is appended after the caller's arguments, so an option left without a value
  // at the end of args is followed by --store.
  gw::test::CliResult run(const std::string& args) {
    return gw::test::run_shell(GW_BINARY " " + args + " --store " + store_, dir_);
  }
};

// Little-endian, as WAV stores its numbers: bytes 16, 39, 0, 0 give 16 + 39 * 256 = 10000. The top
// byte is made unsigned before the shift, since 128 or more shifted by 24 does not fit a signed
// int. The caller makes sure that at + 3 is inside the buffer.
std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST_F(AudioOut, WritesTheMixAsMono16BitWavAndLeavesTheRunAsItWas) {
  const std::string timeline = (dir_ / "horn.txt").string();
  // The control type is set to Keyboard at 0.1 s, ahead of the H press at 0.5 s. The key is
  // released at 1.2 s, so the whole press falls within the two-second run.
  std::ofstream(timeline) << "0.1 set Truck#InputSystem.controllType Keyboard\n"
                             "0.5 key down H\n1.2 key up H\n";
  const std::string wav = (dir_ / "mix.wav").string();
  const std::string args =
      "run surus --timeline " + timeline + " --seconds 2 --dump '#DriveController'";
  const gw::test::CliResult plain = run(args);
  const gw::test::CliResult mixed = run(args + " --audio-out " + wav);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(mixed.status, 0) << mixed.err;
  EXPECT_EQ(mixed.out, plain.out) << "the mix reads the game; it changes nothing in it";

  std::ifstream in(wav, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  // The header reads below go up to byte 43, so a shorter file must stop the test here.
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(u16(b, 20), 1);  // PCM
  EXPECT_EQ(u16(b, 22), 1);  // mono
  EXPECT_EQ(u32(b, 24), static_cast<std::uint32_t>(gw::kClipRate));
  EXPECT_EQ(u16(b, 34), 16);
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  const std::uint32_t data = u32(b, 40);
  // The RIFF size leaves out its own 8 leading bytes: 44 + data - 8 = 36 + data.
  EXPECT_EQ(u32(b, 4), 36 + data);
  EXPECT_EQ(b.size(), 44 + data);
  // A mono 16-bit sample takes two bytes, so data / 2 is the number of samples; one sample of
  // rounding is allowed.
  EXPECT_NEAR(data / 2.0, 2.0 * gw::kClipRate, 1) << "two seconds of samples";
  int peak = 0;
  // The bytes are read as unsigned and then reinterpreted as signed 16-bit. Widening to int before
  // abs keeps -32768 representable as 32768.
  for (std::size_t i = 44; i + 1 < b.size(); i += 2)
    peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(b, i)))));
  EXPECT_GT(peak, 1000) << "the horn is heard";
  // The limit works out at 29195 of 32767.
  EXPECT_LE(peak, static_cast<int>(0.891 * 32767)) << "below -1 dBFS";
}

TEST_F(AudioOut, AFileThatCannotBeWrittenIsRefusedInOneLine) {
  // The parent folders no/such do not exist, so the file cannot be opened for writing.
  const gw::test::CliResult r =
      run("run surus --frames 2 --audio-out " + (dir_ / "no" / "such" / "folder.wav").string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("run: --audio-out: cannot write the sound file"), std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // With --store appended by run(), the option is followed by another option instead of a file
  // name, and this must fail as well.
  EXPECT_NE(run("run surus --audio-out").status, 0);
}

}  // namespace
