/*
 * Forwards picture reads and writes to the current service, or to a console one that refuses both
 * when none is set. The installed service is not owned, so it must outlive its use here.
 */
#include "platform/desktop/image_files.h"

namespace {
ImageFileService* g_imageFileService = nullptr;
}

bool ConsoleImageFileService::Read(const std::string&, ImageData&) { return false; }

bool ConsoleImageFileService::WriteBitmap(const std::string&, const ImageData&) { return false; }

ImageFileService* GetImageFileService() {
  static ConsoleImageFileService console;
  return g_imageFileService != nullptr ? g_imageFileService : &console;
}

void SetImageFileService(ImageFileService* service) { g_imageFileService = service; }

bool ReadImageFile(const std::string& path, ImageData& image) {
  return GetImageFileService()->Read(path, image);
}

bool WriteBitmapFile(const std::string& path, const ImageData& image) {
  // Refused before the service is asked, so through this function a binding gets only positive
  // dimensions.
  if (image.IsEmpty()) return false;
  return GetImageFileService()->WriteBitmap(path, image);
}
