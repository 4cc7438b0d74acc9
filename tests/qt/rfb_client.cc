/*
 * Speaks the client side of RFB over a loopback TCP socket, with its own DES to answer the
 * password challenge. Connect has to succeed first: it opens the socket, signs on, sizes the pixel
 * buffer and fixes the pixel format that Update decodes. Update then sends one request, skips
 * unrelated messages until the answer comes, and copies its rectangles into the buffer that
 * DrawnPixels examines. The stream has no resynchronisation point, so each message must be
 * consumed to its last byte before the next type byte is read.
 */
#include "tests/qt/rfb_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>

namespace qv::forms_qt::testing {
namespace {

// The tables of FIPS 46-3, bit 1 being the most significant.
constexpr unsigned char kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,
                                   62, 54, 46, 38, 30, 22, 14, 6,  64, 56, 48, 40, 32, 24, 16, 8,
                                   57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35, 27, 19, 11, 3,
                                   61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of kIP: kIP[0] moves bit 58 to place 1, and kFP[57] = 1 moves it back to place 58.
constexpr unsigned char kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                   38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                   36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                   34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Widens 32 bits to 48 by repeating the edge bits of neighbouring groups, so that each of the
// eight boxes gets six bits.
constexpr unsigned char kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,
                                  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
                                  16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
                                  24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr unsigned char kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                  2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Multiples of 8 do not occur here, so the lowest bit of each key byte has no effect. The first 28
// entries form the half c, the last 28 the half d.
constexpr unsigned char kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr unsigned char kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, so both key halves are back at their starting position after round 16.
constexpr unsigned char kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of 16 laid end to end, indexed as row * 16 + col.
constexpr unsigned char kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9,  10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Bit i of the result (from the most significant of `out_bits`) is bit
// table[i] of `in` (from the most significant of `in_bits`).
std::uint64_t Permute(std::uint64_t in, int in_bits, const unsigned char* table, int out_bits) {
  std::uint64_t out = 0;
  for (int i = 0; i < out_bits; ++i) {
    // Table entries count from 1 at the top bit, hence the subtraction: entry 58 of a 64-bit input
    // is reached by a shift of 6. A wrong `in_bits` would silently pick other bits.
    out = (out << 1) | ((in >> (in_bits - table[i])) & 1);
  }
  return out;
}

// Expects v to hold no more than 28 bits. The mask drops what the left shift pushes out, and the
// right shift brings it back in below: 0x8000000 turned by 1 gives 1.
std::uint32_t Rotate28(std::uint32_t v, int n) { return ((v << n) | (v >> (28 - n))) & 0xFFFFFFF; }

std::uint32_t Feistel(std::uint32_t r, std::uint64_t subkey) {
  const std::uint64_t x = Permute(r, 32, kE, 48) ^ subkey;
  std::uint32_t s = 0;
  for (int box = 0; box < 8; ++box) {
    const unsigned six = static_cast<unsigned>(x >> (42 - 6 * box)) & 0x3F;
    // The outer two of the six bits choose the row and the inner four the column. For six = 100110
    // in binary the row is 2 and the column 3, so box 0 yields kS[0][35] = 8.
    const unsigned row = ((six >> 4) & 2) | (six & 1);
    const unsigned col = (six >> 1) & 0xF;
    s = (s << 4) | kS[box][row * 16 + col];
  }
  return static_cast<std::uint32_t>(Permute(s, 32, kP, 32));
}

// Puts the first byte at the top, so that bit 1 of the tables is the high bit of b[0] whatever the
// machine's byte order.
std::uint64_t Load(const unsigned char b[8]) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
  return v;
}

}  // namespace

void DesEncryptBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8]) {
  const std::uint64_t k56 = Permute(Load(key), 64, kPC1, 56);
  std::uint32_t c = static_cast<std::uint32_t>(k56 >> 28), d = static_cast<std::uint32_t>(k56 & 0xFFFFFFF);
  std::uint64_t subkeys[16];
  for (int round = 0; round < 16; ++round) {
    // The halves are turned further from where the last round left them, so the subkeys have to be
    // made in order.
    c = Rotate28(c, kShifts[round]);
    d = Rotate28(d, kShifts[round]);
    subkeys[round] = Permute((static_cast<std::uint64_t>(c) << 28) | d, 56, kPC2, 48);
  }
  const std::uint64_t ip = Permute(Load(in), 64, kIP, 64);
  std::uint32_t l = static_cast<std::uint32_t>(ip >> 32), r = static_cast<std::uint32_t>(ip);
  for (int round = 0; round < 16; ++round) {
    const std::uint32_t next = l ^ Feistel(r, subkeys[round]);
    l = r;
    r = next;
  }
  // The loop ends with the halves exchanged once more than the cipher wants; placing r above l
  // takes that last exchange back.
  const std::uint64_t result = Permute((static_cast<std::uint64_t>(r) << 32) | l, 64, kFP, 64);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(result >> (56 - 8 * i));
}

// Encrypts the challenge as two independent 8-byte blocks under one key. `challenge` must hold at
// least 16 bytes, since both blocks are read without a length check. A password shorter than 8
// bytes leaves the rest of the key zero.
std::string VncAuthResponse(const std::string& password, const std::string& challenge) {
  unsigned char key[8] = {};
  for (std::size_t i = 0; i < 8 && i < password.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(password[i]), reversed = 0;
    // Mirrors the byte: 'a' is 0x61 and becomes 0x86. The character's top bit lands in the lowest
    // place, which kPC1 leaves out, so it does not influence the answer.
    for (int bit = 0; bit < 8; ++bit) reversed |= ((b >> bit) & 1) << (7 - bit);
    key[i] = reversed;
  }
  std::string out(16, '\0');
  for (int block = 0; block < 2; ++block) {
    DesEncryptBlock(key, reinterpret_cast<const unsigned char*>(challenge.data()) + 8 * block,
                    reinterpret_cast<unsigned char*>(out.data()) + 8 * block);
  }
  return out;
}

namespace {

std::uint16_t U16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] << 8 | b[1]); }
std::uint32_t U32(const unsigned char* b) {
  // The first byte is widened before its shift because 24 places could reach the sign bit of an
  // int; the other three fit.
  return static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
}
// High byte first, the network order that U16 reads: 255 is sent as 00 FF.
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, static_cast<std::uint16_t>(v >> 16));
  Put16(s, static_cast<std::uint16_t>(v));
}

}  // namespace

RfbClient::~RfbClient() {
  if (fd_ >= 0) ::close(fd_);
}

// One deadline covers all n bytes, however many pieces they arrive in. False means timeout, error
// or a closed connection, and part of the data may already be consumed, so the stream cannot be
// carried on from there. Zero bytes succeed at once, which an empty desktop name needs.
bool RfbClient::Read(void* to, std::size_t n, int ms) {
  auto* p = static_cast<unsigned char*>(to);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (n > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
    const ssize_t got = ::read(fd_, p, n);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool RfbClient::Write(const void* from, std::size_t n) {
  // MSG_NOSIGNAL turns a write to a closed connection into a false result instead of a SIGPIPE
  // that would end the test program. A partial send counts as failure too.
  return ::send(fd_, from, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
}

bool RfbClient::Connect(int port, const std::string& password, std::string* why) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On this and later failures the socket stays in fd_ and is closed by the destructor.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *why = "no connection";
    return false;
  }
  char version[12];
  // The greeting is 12 bytes without a terminator; the first 8 are compared, so the minor version
  // may be anything.
  if (!Read(version, 12, 30000) || std::memcmp(version, "RFB 003.", 8) != 0) {
    *why = "no RFB greeting";
    return false;
  }
  if (!Write("RFB 003.008\n", 12)) return false;
  unsigned char count = 0;
  if (!Read(&count, 1, 30000) || count == 0) {
    *why = "the server offers no security type";
    return false;
  }
  std::string types(count, '\0');
  // The list is raw bytes, one per security type, and type 2 may stand anywhere in it.
  if (!Read(types.data(), count, 30000) || types.find('\x02') == std::string::npos) {
    *why = "the server does not offer VNC authentication";
    return false;
  }
  const unsigned char vnc_auth = 2;
  std::string challenge(16, '\0');
  if (!Write(&vnc_auth, 1) || !Read(challenge.data(), 16, 30000)) return false;
  const std::string answer = VncAuthResponse(password, challenge);
  unsigned char result[4];
  if (!Write(answer.data(), 16) || !Read(result, 4, 30000)) return false;
  if (U32(result) != 0) {
    *why = "the server refused the password";
    return false;
  }
  // Asks the server to leave other clients connected.
  const unsigned char shared = 1;
  unsigned char init[24];
  if (!Write(&shared, 1) || !Read(init, 24, 30000)) return false;
  // The 24 bytes hold width, height, 16 bytes of the server's own pixel format and the name
  // length. The format is passed over because this client sets its own below.
  width_ = U16(init);
  height_ = U16(init + 2);
  // The name is not kept, but has to be read so that the next byte in the stream starts a message.
  std::string name(U32(init + 20), '\0');
  if (!Read(name.data(), name.size(), 30000)) return false;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);

  // 32 bits a pixel, true colour 0x00RRGGBB little-endian; raw rectangles.
  std::string msg = {0, 0, 0, 0, 32, 24, 0, 1};
  // The three maxima for red, green and blue; the shifts 16, 8 and 0 follow, then three bytes of
  // padding.
  Put16(msg, 255);
  Put16(msg, 255);
  Put16(msg, 255);
  msg += {16, 8, 0, 0, 0, 0};
  // A second message in the same send: it lists one accepted encoding, 0 for raw. The server
  // answers neither message, so nothing is read here.
  msg += {2, 0};
  Put16(msg, 1);
  Put32(msg, 0);
  return Write(msg.data(), msg.size());
}

// `ms` bounds each single read, not the whole call, so a slow but steady server can take longer in
// total. On failure, rectangles already counted stay in the pixel buffer.
bool RfbClient::Update(bool incremental, int ms, int* rectangles, std::string* why) {
  std::string msg = {3, static_cast<char>(incremental ? 1 : 0)};
  Put16(msg, 0);
  Put16(msg, 0);
  Put16(msg, static_cast<std::uint16_t>(width_));
  Put16(msg, static_cast<std::uint16_t>(height_));
  if (!Write(msg.data(), msg.size())) return false;
  *rectangles = 0;
  // Server messages can arrive between request and answer, so they are read past until type 0
  // appears.
  for (;;) {
    unsigned char type = 0;
    if (!Read(&type, 1, ms)) {
      *why = "no update";
      return false;
    }
    if (type == 0) break;
    if (type == 2) continue;  // a bell
    unsigned char head[7];
    if (type == 1) {  // colour map entries: not asked for, skipped
      if (!Read(head, 5, ms)) return false;
      // Each colour entry is three 16-bit values, hence 6 bytes; the count follows one byte of
      // padding and the 16-bit first index.
      std::string skip(6u * U16(head + 3), '\0');
      if (!Read(skip.data(), skip.size(), ms)) return false;
    } else if (type == 3) {  // the server's clipboard
      if (!Read(head, 7, ms)) return false;
      std::string skip(U32(head + 3), '\0');
      if (!Read(skip.data(), skip.size(), ms)) return false;
    } else {
      *why = "message type " + std::to_string(type);
      return false;
    }
  }
  unsigned char head[3];
  if (!Read(head, 3, ms)) return false;
  const int count = U16(head + 1);
  for (int i = 0; i < count; ++i) {
    unsigned char rect[12];
    if (!Read(rect, 12, ms)) return false;
    const int x = U16(rect), y = U16(rect + 2), w = U16(rect + 4), h = U16(rect + 6);
    // Checked before anything is stored, since the copy below indexes the buffer without a test.
    // The coordinates are at most 65535 each, so the sums cannot overflow an int.
    if (U32(rect + 8) != 0 || x + w > width_ || y + h > height_) {
      *why = "a rectangle not asked for";
      return false;
    }
    std::vector<unsigned char> raw(static_cast<std::size_t>(w) * h * 4);
    if (!Read(raw.data(), raw.size(), ms)) return false;
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        const unsigned char* p = raw.data() + (static_cast<std::size_t>(row) * w + col) * 4;
        // The bytes come as blue, green, red and one unused: 33 22 11 00 in hex becomes 0x112233.
        pixels_[static_cast<std::size_t>(y + row) * width_ + x + col] =
            static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
      }
    }
    ++*rectangles;
  }
  return true;
}

// Sends two 8-byte messages, down flag 1 and then 0; without the second the server would take the
// key as held.
bool RfbClient::Key(std::uint32_t keysym) {
  for (const char down : {1, 0}) {
    std::string msg = {4, down, 0, 0};
    Put32(msg, keysym);
    if (!Write(msg.data(), msg.size())) return false;
  }
  return true;
}

// Counts each colour and subtracts the largest count: of 100 pixels with 90 alike, 10 are drawn.
// Once windows cover more than the desktop, the most common colour may be theirs. An empty buffer
// gives 0.
int RfbClient::DrawnPixels() const {
  std::map<std::uint32_t, int> counts;
  for (const std::uint32_t p : pixels_) ++counts[p];
  int most = 0;
  for (const auto& [value, n] : counts) most = std::max(most, n);
  return static_cast<int>(pixels_.size()) - most;
}

}  // namespace qv::forms_qt::testing
