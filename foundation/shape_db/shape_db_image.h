// The image of a loaded shape database beside its HDF5 file: the records exactly as the HDF5
// read gave them, stamped with the source's size, modification time, hash and identity (device,
// inode, change time), so that a start reads one flat file while the HDF5 file is unchanged.
#pragma once

#include <string>
#include <vector>

#include "foundation/shape_db/shape_db.h"

// "<source>.img"
std::string ShapeDatabaseImagePath(const std::string& a_sourcePath);

bool WriteShapeDatabaseImage(const std::vector<ShapeDbShape>& a_shapes,
                             const std::string& a_sourcePath, const std::string& a_imagePath);

// False, a_shapes untouched, unless the image is intact and was made from the source as it is
// now: the same identity, or else the same size, modification time and content hash.
bool ReadShapeDatabaseImage(const std::string& a_sourcePath, const std::string& a_imagePath,
                            std::vector<ShapeDbShape>* a_shapes);
