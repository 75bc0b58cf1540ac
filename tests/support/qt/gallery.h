// The picture gallery: every window the project has, grabbed offscreen after a real
// interaction and written as <build>/gallery/<name>.png for people to look at.
#pragma once
#include <string>

class QWidget;

namespace qv7test {

// The folder the pictures go to (created on first use).
std::string GalleryFolder();

// Grabs the widget and writes <GalleryFolder()>/<name>.png. Fails the running test unless the
// picture has the widget's size and is not blank (more than one colour, and drawn content
// beyond a single background).
void SaveGalleryPicture(QWidget& widget, const std::string& name);

}  // namespace qv7test
