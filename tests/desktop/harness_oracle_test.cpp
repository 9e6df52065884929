// The harness's own decoders, on which the scenarios' expectations rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "harness/bmp555.h"
#include "harness/x_protocol_filter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, the order of BMP files and of an X connection whose setup begins with 'l', as
// the one below does.
void Append16(Bytes& bytes, unsigned value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(Bytes& bytes, unsigned value) {
  Append16(bytes, value & 0xFFFF);
  Append16(bytes, value >> 16);
}

// A 2 x 2 BMP, bottom row first, with 5-5-5 pixels.
Bytes TwoByTwoBmp(std::initializer_list<unsigned> bottom_row, std::initializer_list<unsigned> top_row) {
  Bytes file{'B', 'M'};
  // Headers of 14 and 40 bytes, then four 2-byte pixels; a row is 4 bytes, so it needs no padding.
  Append32(file, 14 + 40 + 8);
  Append32(file, 0);
  Append32(file, 14 + 40);
  Append32(file, 40);
  Append32(file, 2);  // width
  Append32(file, 2);  // height, positive: bottom-up
  Append16(file, 1);
  Append16(file, 16);
  for (int i = 0; i < 6; ++i) Append32(file, 0);  // no compression, sizes and palette unused
  for (const auto& row : {bottom_row, top_row})
    for (const unsigned pixel : row) Append16(file, pixel);
  return file;
}

TEST(HarnessBmp555, ReadsRowsBottomUpAndWidensChannelsToFullRange) {
  // The first list is the bottom row, hence y = 1. 0x7C00 has all five red bits set and widens to
  // 255, while 0x0421 has 1 in each channel.
  const desktop::Image image = desktop::DecodeBmp555(TwoByTwoBmp({0x7C00, 0x03E0}, {0x7FFF, 0x0421}));
  EXPECT_EQ(image.at({0, 1}), (desktop::Rgb{255, 0, 0}));
  EXPECT_EQ(image.at({1, 1}), (desktop::Rgb{0, 255, 0}));
  EXPECT_EQ(image.at({0, 0}), desktop::kWhite);
  EXPECT_EQ(image.at({1, 0}), (desktop::Rgb{8, 8, 8}));  // 1 -> 0b00001'000 | 0b00
}

// The length field counts 4-byte units: SHAPE has 5 letters, so 2 + (5 + 3) / 4 = 4 units, made of
// 8 header bytes, 5 letters and 3 of padding. The outer % 4 keeps a name whose length is a
// multiple of 4 from gaining 4 bytes.
Bytes QueryExtension(const std::string& name) {
  Bytes request{98, 0};
  Append16(request, static_cast<unsigned>(2 + (name.size() + 3) / 4));
  Append16(request, static_cast<unsigned>(name.size()));
  Append16(request, 0);
  request.insert(request.end(), name.begin(), name.end());
  request.resize(request.size() + (4 - name.size() % 4) % 4);
  return request;
}

// A reply is 32 bytes when its extra length is 0, and the presence flag lands at offset 8, where
// the test below looks.
Bytes QueryExtensionReply(unsigned sequence) {
  Bytes reply{1, 0};
  Append16(reply, sequence);
  Append32(reply, 0);
  reply.insert(reply.end(), {1, 130, 70, 140});  // present, major opcode, first event, first error
  reply.resize(32);
  return reply;
}

// Passes `bytes` through in pieces of `piece` bytes, as a socket may deliver them.
template <class Feed>
Bytes InPieces(const Bytes& bytes, std::size_t piece, Feed feed) {
  Bytes out;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const Bytes part = feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

TEST(HarnessXProtocolFilter, AnswersNotPresentOnlyForTheHiddenExtension) {
  const std::set<std::string> hidden{"SHAPE"};
  // Single bytes split every message, 7 cuts across message boundaries, and 4096 delivers each
  // stream in one call.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
    desktop::XProtocolFilter filter(hidden);
    Bytes from_client = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // connection setup, no authorisation
    for (const char* name : {"RENDER", "SHAPE", "XFIXES"}) {
      const Bytes request = QueryExtension(name);
      from_client.insert(from_client.end(), request.begin(), request.end());
    }
    // The requests go first, as the filter has to note which sequence number asked for SHAPE
    // before that reply arrives; they must come out unchanged.
    EXPECT_EQ(InPieces(from_client, piece, [&](auto* d, auto n) { return filter.fromClient(d, n); }),
              from_client);

    Bytes from_server = {1, 0, 11, 0, 0, 0, 1, 0, 0, 0, 0, 0};  // setup accepted, four more bytes
    for (const unsigned sequence : {1u, 2u, 3u}) {
      const Bytes reply = QueryExtensionReply(sequence);
      from_server.insert(from_server.end(), reply.begin(), reply.end());
    }
    const Bytes passed =
        InPieces(from_server, piece, [&](auto* d, auto n) { return filter.fromServer(d, n); });
    ASSERT_EQ(passed.size(), from_server.size());
    const std::size_t first_reply = 12;
    EXPECT_EQ(passed[first_reply + 8], 1) << "RENDER is not hidden";
    // SHAPE is request 2, so its reply starts at 12 + 32 = 44, and its four fields, bytes 52 to
    // 55, must be zero.
    EXPECT_EQ(Bytes(passed.begin() + first_reply + 32 + 8, passed.begin() + first_reply + 32 + 12),
              Bytes(4, 0))
        << "SHAPE should be answered as absent";
    EXPECT_EQ(passed[first_reply + 64 + 8], 1) << "XFIXES is not hidden";
  }
}

}  // namespace
