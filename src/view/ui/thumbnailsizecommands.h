#pragma once

#include "core/commandset.h"

namespace glimmerix
{

class CAlbumView;

// The View menu's thumbnail sizes: one command for each size of grid::kThumbnailSizes. The
// entry of the size shown is the one not enabled.
CommandSet thumbnailSizeCommandSet(CAlbumView &view);

} // namespace glimmerix
