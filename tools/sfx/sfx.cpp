// Reads an effect definition line by line, renders each layer into a mix
// buffer and turns the mix into WAV bytes.
#include "sfx.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sfx {

// Synthesise parses the whole definition first, collecting layers, and only then sizes the mix
// from the length and lets Render add each layer to it, so the length line may stand anywhere. Bad
// input stops the work with an Error carrying its line number. The samples are clamped and rounded
// only after all layers are summed. WaveFile is a separate step that takes the finished samples
// and keeps no state between calls.
Error::Error(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

namespace {

struct Layer {
  bool noise = false;
  double from = 0, to = 0, level = 0;
  double attack_ms = 0, decay_ms = -1;
  double duty = 0.5, smooth = 0;
  int hold = 1;
};

double ReadNumber(std::istringstream& in, int line, const std::string& what) {
  std::string word;
  if (!(in >> word)) throw Error(line, "a number is expected for " + what);
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The whole word must be consumed, so "12x" fails with 2 of 3 characters used. stod also accepts
  // "nan", which would pass both comparisons in InRange, hence the finite check.
  if (used != word.size() || !std::isfinite(value)) throw Error(line, "'" + word + "' is no number for " + what);
  return value;
}

double InRange(double value, double low, double high, int line, const std::string& what) {
  if (value < low || value > high)
    throw Error(line, what + " must lie between " + std::to_string(low) + " and " + std::to_string(high));
  return value;
}

// The envelope at sample i: a linear rise, then a linear fall to silence.
double Envelope(const Layer& layer, std::size_t i, std::size_t total) {
  double t = double(i) * 1000.0 / kSampleRate;
  if (t < layer.attack_ms) return t / layer.attack_ms;
  // By default the fall fills what the attack leaves: in a 100 ms effect with a 20 ms attack it
  // takes 80 ms, so at 60 ms the gain is 1 - 40/80 = 0.5.
  double decay = layer.decay_ms >= 0 ? layer.decay_ms : double(total) * 1000.0 / kSampleRate - layer.attack_ms;
  if (decay <= 0) return 1.0;
  return std::max(0.0, 1.0 - (t - layer.attack_ms) / decay);
}

void Render(const Layer& layer, std::vector<double>& mix) {
  const std::size_t total = mix.size();
  double sounding_ms = layer.decay_ms >= 0 ? layer.attack_ms + layer.decay_ms
                                           : double(total) * 1000.0 / kSampleRate;
  double phase = 0;
  // The fixed nonzero seed makes noise repeatable; from zero the shifts below would yield only
  // zeros.
  std::uint32_t lfsr = 0xACE1u;
  double held = 0, smoothed = 0;
  for (std::size_t i = 0; i < total; ++i) {
    double value;
    if (layer.noise) {
      if (i % static_cast<std::size_t>(layer.hold) == 0) {
        lfsr ^= lfsr << 13;
        lfsr ^= lfsr >> 17;
        lfsr ^= lfsr << 5;
        held = double(lfsr & 0xFFFF) / 32767.5 - 1.0;
      }
      // The two weights sum to 1, so the result stays within -1 to 1 like its input.
      smoothed = layer.smooth * smoothed + (1.0 - layer.smooth) * held;
      value = smoothed;
    } else {
      double t = std::min(1.0, double(i) * 1000.0 / kSampleRate / sounding_ms);
      // Halfway from 400 to 100 Hz this gives 400 * 0.25^0.5 = 200 Hz. The parser's minimum of 10
      // Hz keeps the ratio defined.
      double hz = layer.from * std::pow(layer.to / layer.from, t);
      value = phase < layer.duty ? 1.0 : -1.0;
      phase += hz / kSampleRate;
      // Keeping only the fraction holds the phase in [0, 1) for the duty test, and accumulating it
      // avoids jumps as the pitch changes.
      phase -= std::floor(phase);
    }
    mix[i] += value * layer.level * Envelope(layer, i, total);
  }
}

}  // namespace

std::vector<std::int16_t> Synthesise(std::string_view definition) {
  std::istringstream lines{std::string(definition)};
  std::string text;
  int line = 0;
  double length_ms = -1;
  std::vector<Layer> layers;
  while (std::getline(lines, text)) {
    ++line;
    // Cut before parsing, so a line holding only a comment is skipped below but still counted.
    if (std::size_t semi = text.find(';'); semi != std::string::npos) text.erase(semi);
    std::istringstream in(text);
    std::string word;
    if (!(in >> word)) continue;
    if (word == "length") {
      length_ms = InRange(ReadNumber(in, line, "length"), 1, 5000, line, "length");
      if (in >> word) throw Error(line, "unexpected '" + word + "'");
      continue;
    }
    Layer layer;
    if (word == "square") {
      layer.from = InRange(ReadNumber(in, line, "a frequency"), 10, 10000, line, "a frequency");
      layer.to = InRange(ReadNumber(in, line, "a frequency"), 10, 10000, line, "a frequency");
    } else if (word == "noise") {
      layer.noise = true;
    } else {
      throw Error(line, "unknown line '" + word + "'");
    }
    layer.level = InRange(ReadNumber(in, line, "the level"), 0, 1, line, "the level");
    while (in >> word) {
      if (word == "attack") layer.attack_ms = InRange(ReadNumber(in, line, word), 0, 5000, line, word);
      else if (word == "decay") layer.decay_ms = InRange(ReadNumber(in, line, word), 0, 5000, line, word);
      else if (word == "duty") layer.duty = InRange(ReadNumber(in, line, word), 0.01, 0.99, line, word);
      else if (word == "smooth") layer.smooth = InRange(ReadNumber(in, line, word), 0, 0.999, line, word);
      else if (word == "hold") layer.hold = static_cast<int>(InRange(ReadNumber(in, line, word), 1, 1000, line, word));
      else throw Error(line, "unknown option '" + word + "'");
    }
    layers.push_back(layer);
  }
  if (length_ms < 0) throw Error(std::max(line, 1), "no length given");
  if (layers.empty()) throw Error(std::max(line, 1), "no layers");
  std::vector<double> mix(static_cast<std::size_t>(std::lround(length_ms * kSampleRate / 1000.0)), 0.0);
  for (const Layer& layer : layers) Render(layer, mix);
  std::vector<std::int16_t> samples;
  samples.reserve(mix.size());
  // Layers can sum past full scale: 0.8 + 0.7 = 1.5 is clamped to 32767 instead of overflowing 16
  // bits.
  for (double v : mix) samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
  return samples;
}

std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  // Writes the lowest byte first, the order WAV requires whatever the host's.
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The size counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header, plus the samples.
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);                // PCM
  put(1, 2);                // mono
  put(kSampleRate, 4);
  put(kSampleRate * 2, 4);  // bytes a second
  put(2, 2);                // bytes a frame
  put(16, 2);               // bits a sample
  tag("data");
  put(data, 4);
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace sfx
