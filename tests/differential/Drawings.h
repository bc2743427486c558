// Generated exchange files for comparing the fast paths with the plain code,
// and the Linux build with the Windows one: every shape that a fast path's
// thresholds and blocks are sensitive to, at sizes from one entity to a few
// hundred thousand, in each encoding the host writes. The same bytes for the
// same drawing on every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace differential {

enum class Encoding { kCodePage, kUtf8, kUtf16LE, kUtf16BE };

enum class Shape {
  kMixed,       // every kind of line the host writes, in a random mix
  kRuns,        // lines that share end points with thousands of one kind between
  kPolylines,   // polylines of a few to thousands of segments, among other entities
  kAttributes,  // attribute lines before every entity
  kNumbers,     // number texts at the edges of every number form
  kTraps,       // every kind of line with multibyte characters and stray code
                // page bytes at every field position: lead bytes that take a
                // blank, tab, quote, "=" or control byte, trail bytes "@" to "~"
};

struct Drawing {
  Shape shape;
  int entities;  // about: a shape may end a few past it
  Encoding encoding;
  uint32_t seed;
};

// The file's bytes.
std::string Make(const Drawing& d);
// A name for messages and file names: shape, entities, encoding, seed.
std::string Name(const Drawing& d);

// The drawings of the differential test. Each shape at sizes that cross
// every threshold and block of the fast paths, each encoding; `largest`
// bounds the entities.
std::vector<Drawing> Drawings(int largest);

// Sends g's whole model back eight ways, each from S_Init on, written to
// `scratch` and its bytes appended to `files`: S_EntAll, then S_EntAllp, each
// with every entity's own attributes, with the keep values of a command that
// moves nothing, and with two sets of overrides of every argument. False
// when a file could not be written or read back.
bool EchoFiles(JwwGaibu::TJGdata& g, const std::u16string& scratch,
               std::vector<std::string>& files);
// Which echo file k of EchoFiles is, for messages.
std::string EchoName(size_t k);
// What the reader put into g that no echo writes back (the names of layers,
// groups and blocks, the drawing's file name, the fonts, counts and points),
// as text: the same for the same model on every build.
std::string UnechoedFields(const JwwGaibu::TJGdata& g);

}  // namespace differential
