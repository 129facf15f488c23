// Readable sources of the art generator: line-based text files under content/.
//
//   # a comment                      blank lines and comments are skipped
//   set name value                    later lines may write $name (or ${name}) for value
//   include other.file                reads another file here (path relative to this one)
//   word word key=value key=value     what the words mean is up to the reader of the file
//
// Every mistake is reported as "file:line: what was wrong" (SourceError), and the generator stops.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Draw.h"

namespace art {

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Line {
  std::string file;
  int number = 0;
  std::vector<std::string> words;             // the words before the first key=value
  std::map<std::string, std::string> params;  // key=value pairs

  [[noreturn]] void fail(const std::string& what) const;
  std::string where() const { return file + ":" + std::to_string(number); }
  const std::string& word(size_t i, const char* what) const;  // fails naming `what` if missing

  bool has(const std::string& key) const { return params.count(key) > 0; }
  double num(const std::string& key) const;  // required
  double num(const std::string& key, double fallback) const;
  int integer(const std::string& key, int fallback) const;
  std::string str(const std::string& key, const std::string& fallback) const;
  std::string str(const std::string& key) const;  // required
  Rgb color(const std::string& key) const;        // required; palette name or #hex
  Rgb color(const std::string& key, const std::string& fallback) const;
  std::vector<double> nums(const std::string& key) const;  // "1,2,3"; required
  std::vector<double> nums(const std::string& key, std::vector<double> fallback) const;
};

// Parses a number ("12", "-3.5"); fails on the line otherwise.
double parseNumber(const Line& line, const std::string& text, const std::string& what);
std::vector<double> parseNumbers(const Line& line, const std::string& text, const std::string& what);

std::vector<Line> readSource(const std::string& path);

}  // namespace art
