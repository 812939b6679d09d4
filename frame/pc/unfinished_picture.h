// Marks drawing during which screen memory holds no picture to show: the bubble erased and not
// yet drawn again. The PC itself runs exactly the same either way; a host that presents frames
// at moments of its own (the window) keeps showing the last picture from before while any such
// drawing is open, so that no frame lacks the bubble. Open one for the shortest stretch that
// covers the erase and the redraw; they nest.
#pragma once

#include "frame/pc/pc.h"

namespace kliv {

class UnfinishedPicture {
 public:
  explicit UnfinishedPicture(Pc& pc) : pc_(pc) { pc_.beginUnfinishedPicture(); }
  ~UnfinishedPicture() { pc_.endUnfinishedPicture(); }
  UnfinishedPicture(const UnfinishedPicture&) = delete;
  UnfinishedPicture& operator=(const UnfinishedPicture&) = delete;

 private:
  Pc& pc_;
};

}  // namespace kliv
