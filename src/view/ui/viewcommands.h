#pragma once

#include "core/commandset.h"

namespace glimmerix
{

class CAlbumDoc;
class CAlbumView;

// The view's item commands: selection, removal, field labels, the current item's picture,
// properties, files, thumbnail and attached sound, and printing the album.
CommandSet viewCommandSet(CAlbumView &view, CAlbumDoc &document);

} // namespace glimmerix
