// A small client of the remote framebuffer protocol (RFB 3.8), enough for the
// tests of the VNC display: VNC authentication (the DES answer to the
// server's challenge), the whole framebuffer or its changes in raw 32-bit
// pixels, and key events. Every wait is bounded by a deadline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::forms_qt::testing {

// DES-encrypts one 8-byte block with an 8-byte key (FIPS 46-3).
void DesEncryptBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8]);

// The answer to a 16-byte VNC challenge under `password` (its first 8
// characters, each byte's bits reversed, as VNC uses the DES key).
std::string VncAuthResponse(const std::string& password, const std::string& challenge);

class RfbClient {
 public:
  ~RfbClient();

  // Connects to 127.0.0.1:port, signs on with the password and asks for
  // 32-bit pixels. False with `why` on any failure.
  bool Connect(int port, const std::string& password, std::string* why);

  int width() const { return width_; }
  int height() const { return height_; }
  // The framebuffer as last updated, one 0x00RRGGBB value per pixel.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  // Asks for an update (the whole screen, or only what changed) and reads
  // the answer; the rectangles it changed are counted. False on a failure or
  // when nothing came within `ms` milliseconds.
  bool Update(bool incremental, int ms, int* rectangles, std::string* why);
  // Presses and releases the key of an X keysym.
  bool Key(std::uint32_t keysym);

  // Pixels that differ from the most common one (the empty desktop).
  int DrawnPixels() const;

 private:
  bool Read(void* to, std::size_t n, int ms);
  bool Write(const void* from, std::size_t n);

  int fd_ = -1;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace qv::forms_qt::testing
