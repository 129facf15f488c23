/*
 * Builds the table of painters once, on first use, and looks each picture's kind up in it, so that
 * an unknown kind or a standard exception while drawing is reported against the content line.
 */
#include "Kinds.h"

namespace art {

const Kinds& kinds() {
  static const Kinds table = [] {
    Kinds k;
    addUiKinds(k);
    addItemKinds(k);
    addWorldKinds(k);
    addEffectKinds(k);
    addPartKinds(k);
    addSceneryKinds(k);
    return k;
  }();
  return table;
}

void drawKind(cairo_t* cr, const std::string& name, const Line& p, double w, double h) {
  auto it = kinds().find(name);
  if (it == kinds().end()) p.fail("unknown picture kind \"" + name + "\"");
  try {
    cairo_save(cr);
    it->second(cr, p, w, h);
    cairo_restore(cr);
  } catch (const SourceError&) {
    throw;
  } catch (const std::exception& e) {
    p.fail(e.what());
  }
}

}  // namespace art
