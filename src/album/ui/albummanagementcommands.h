#pragma once

#include "core/commandset.h"

namespace glimmerix
{

class AlbumManager;

// Rename, copy, delete, copy the files of, and show the properties of the album.
CommandSet albumManagementCommandSet(AlbumManager &manager);

} // namespace glimmerix
