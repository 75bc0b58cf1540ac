// shapedb_image <ShapeDB.dat> <image>
// Loads the HDF5 shape database with the program's own reader and writes the image that the
// program reads in its place while the file is unchanged. A load that shows any message, or
// yields no shapes, writes no image (and removes an old one), so the program reads the HDF5
// file and shows the same messages itself.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/shape_db/shape_db_image.h"
#include "platform/desktop/message_service.h"

namespace {

class CountedMessages : public MessageService {
 public:
  int Show(int a_severity, const std::string& a_text, MessageButtons a_buttons,
           int a_default) override {
    ++m_count;
    return ConsoleMessageService().Show(a_severity, a_text, a_buttons, a_default);
  }
  int count() const { return m_count; }

 private:
  int m_count = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: shapedb_image <ShapeDB.dat> <image>\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string image = argv[2];
  std::remove(image.c_str());
  CountedMessages messages;
  SetMessageService(&messages);
  LoadShapeDatabaseFrom(source);
  SetMessageService(nullptr);
  if (messages.count() > 0 || g_shapeDatabase.empty()) {
    std::fprintf(stderr, "%s: no image written; the program reads the file itself\n",
                 source.c_str());
    return 0;
  }
  if (!WriteShapeDatabaseImage(g_shapeDatabase, source, image)) {
    std::fprintf(stderr, "%s: cannot be written\n", image.c_str());
    return 1;
  }
  std::vector<ShapeDbShape> check;
  if (!ReadShapeDatabaseImage(source, image, &check)) {
    std::remove(image.c_str());
    std::fprintf(stderr, "%s: does not read back\n", image.c_str());
    return 1;
  }
  return 0;
}
