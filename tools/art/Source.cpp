/*
 * Turns a line-based text source into a flat list of Line records that callers query by word
 * position or key. readSource starts readInto, which cuts each line's comment, carries out "set",
 * expands variables and splits the rest. Included files share the same variable map and output
 * list, so their lines land in place and their settings stay in force afterwards. Values stay text
 * until an accessor such as num or color parses them, and a bad one then throws a SourceError
 * naming its line.
 */
#include "Source.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace art {

void Line::fail(const std::string& what) const { throw SourceError(where() + ": " + what); }

const std::string& Line::word(size_t i, const char* what) const {
  if (i >= words.size()) fail(std::string("missing ") + what);
  return words[i];
}

// The whole text must be consumed: "12px" stops at the p and fails. Empty text needs its own test,
// because strtod then leaves end on the terminator, as after a good number.
double parseNumber(const Line& line, const std::string& text, const std::string& what) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') line.fail(what + ": \"" + text + "\" is not a number");
  return v;
}

// An empty part between commas fails as a number, but empty text gives an empty list.
std::vector<double> parseNumbers(const Line& line, const std::string& text, const std::string& what) {
  std::vector<double> out;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) out.push_back(parseNumber(line, part, what));
  return out;
}

double Line::num(const std::string& key) const {
  auto it = params.find(key);
  if (it == params.end()) fail("missing " + key + "=");
  return parseNumber(*this, it->second, key);
}
double Line::num(const std::string& key, double fallback) const { return has(key) ? num(key) : fallback; }
// The cast drops the fraction toward zero, so 2.9 gives 2.
int Line::integer(const std::string& key, int fallback) const { return int(num(key, fallback)); }
std::string Line::str(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}
std::string Line::str(const std::string& key) const {
  auto it = params.find(key);
  if (it == params.end()) fail("missing " + key + "=");
  return it->second;
}
Rgb Line::color(const std::string& key) const {
  std::string name = str(key);
  // A palette error knows nothing of the source, so it is thrown again with the file, line and key
  // in front.
  try {
    return palette(name);
  } catch (const std::exception& e) {
    fail(key + ": " + e.what());
  }
}
Rgb Line::color(const std::string& key, const std::string& fallback) const {
  if (has(key)) return color(key);
  return palette(fallback);
}
std::vector<double> Line::nums(const std::string& key) const { return parseNumbers(*this, str(key), key); }
std::vector<double> Line::nums(const std::string& key, std::vector<double> fallback) const {
  return has(key) ? nums(key) : fallback;
}

// Works in one pass and does not scan inserted values again. A plain name ends at the first
// character that is not a letter, digit or underscore; ${name} lets text follow directly.
static std::string substitute(const Line& at, const std::string& s, const std::map<std::string, std::string>& vars) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '$') {
      out += s[i];
      continue;
    }
    size_t start = i + 1, end;
    bool braced = start < s.size() && s[start] == '{';
    if (braced) {
      end = s.find('}', start);
      if (end == std::string::npos) at.fail("unclosed ${");
      ++start;
    } else {
      end = start;
      while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
    }
    std::string name = s.substr(start, end - start);
    auto it = vars.find(name);
    if (it == vars.end()) at.fail("unknown variable $" + name);
    out += it->second;
    // The loop's ++i comes next: a braced name resumes after its }, a plain one on the character
    // that ended it.
    i = braced ? end : end - 1;
  }
  return out;
}

static void readInto(const std::string& path, std::map<std::string, std::string>& vars, std::vector<Line>& out,
                     int depth, const Line* from) {
  std::ifstream f(path);
  if (!f) {
    if (from) from->fail("cannot open included file " + path);
    throw SourceError(path + ": cannot open");
  }
  // Stops a file that includes itself from recursing without end.
  if (depth > 8) throw SourceError(path + ": includes nested too deep");
  std::string text;
  int number = 0;
  while (std::getline(f, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // '#' starts a comment at the start of a line or when a space follows it; "#3c78d8" is a colour
    size_t hash = text.find('#');
    while (hash != std::string::npos && hash > 0 && hash + 1 < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[hash + 1])))
      hash = text.find('#', hash + 1);
    if (hash != std::string::npos) text.resize(hash);
    Line line;
    line.file = path;
    line.number = number;
    // variables expand before the line is split, so one may stand for several words
    {
      std::stringstream first(text);
      std::string w0, name;
      first >> w0 >> name;
      if (w0 == "set") {
        if (name.empty()) line.fail("set needs a name and a value");
        // The search starts behind the word "set", so a variable named t is not found inside it.
        // Taking the rest of the text keeps the spaces within the value.
        size_t at = text.find(name, text.find("set") + 3) + name.size();
        std::string value = substitute(line, text.substr(at), vars);
        size_t b = value.find_first_not_of(" \t"), e = value.find_last_not_of(" \t");
        if (b == std::string::npos) line.fail("set needs a name and a value");
        vars[name] = value.substr(b, e - b + 1);
        continue;
      }
    }
    text = substitute(line, text, vars);
    std::stringstream ss(text);
    std::string tok;
    std::vector<std::string> toks;
    while (ss >> tok) toks.push_back(tok);
    if (toks.empty()) continue;
    if (toks[0] == "include") {
      if (toks.size() != 2) line.fail("include needs one file name");
      auto inc = (std::filesystem::path(path).parent_path() / toks[1]).string();
      readInto(inc, vars, out, depth + 1, &line);
      continue;
    }
    bool inParams = false;
    for (auto& t : toks) {
      size_t eq = t.find('=');
      // The first = splits the token, so a=b=c gives key a and value b=c; a repeated key keeps its
      // last value.
      if (eq != std::string::npos && eq > 0) {
        inParams = true;
        line.params[t.substr(0, eq)] = t.substr(eq + 1);
      } else {
        if (inParams) line.fail("word \"" + t + "\" after key=value pairs");
        line.words.push_back(t);
      }
    }
    out.push_back(std::move(line));
  }
}

std::vector<Line> readSource(const std::string& path) {
  std::map<std::string, std::string> vars;
  std::vector<Line> out;
  readInto(path, vars, out, 0, nullptr);
  return out;
}

}  // namespace art
