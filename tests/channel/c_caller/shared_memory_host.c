/* A host program's side of the shared-memory link, in C, against an installed qv7: it creates
 * the object, writes one request, starts the service, waits for the reply, checks it, and
 * stops the service.
 *   shared_memory_host <qv7> <project.qv7> <crossing GUID> <headwater ft>
 * Exit 0 when the reply is an answer (status 0) with a positive flow and the service then
 * ends with status 0; each failure is named on standard error. */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kObjectSize = 4096, kWaitSeconds = 60 };

static int Fail(const char* a_what) {
  fprintf(stderr, "failed: %s\n", a_what);
  return 1;
}

int main(int argc, char** argv) {
  char name[64];
  char object[80];
  char request[256];
  char* text;
  int fd;
  pid_t pid;
  int status = 0;
  int answered = 0;
  time_t start;
  if (argc != 5) return Fail("usage: shared_memory_host <qv7> <project> <guid> <headwater>");
  snprintf(name, sizeof name, "qv7installed%ld", (long)getpid());
  snprintf(object, sizeof object, "/%s", name);
  shm_unlink(object);
  fd = shm_open(object, O_CREAT | O_EXCL | O_RDWR, 0600);
  if (fd < 0) return Fail("shm_open");
  if (ftruncate(fd, kObjectSize) != 0) return Fail("ftruncate");
  text = mmap(NULL, kObjectSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (text == MAP_FAILED) return Fail("mmap");
  memset(text, 0, kObjectSize);
  /* The whole request is there before the service can look. */
  snprintf(request, sizeof request, "QV7IN %s US ELEV HW %s", argv[3], argv[4]);
  memcpy(text, request, strlen(request));
  {
    char* args[] = {argv[1],        "-runsharedmemory", "memoryname", name, "initialTimeout",
                    "30",           argv[2],            NULL};
    if (posix_spawn(&pid, argv[1], NULL, NULL, args, environ) != 0) return Fail("posix_spawn");
  }
  start = time(NULL);
  while (time(NULL) - start < kWaitSeconds) {
    if (strncmp(text, "QV7OUT", 6) == 0) {
      answered = 1;
      break;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      shm_unlink(object);
      return Fail("the service ended before it answered");
    }
    {
      const struct timespec ms = {0, 1000000};
      nanosleep(&ms, NULL);
    }
  }
  if (!answered) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    shm_unlink(object);
    return Fail("no QV7OUT reply within a minute");
  }
  {
    /* QV7OUT <GUID> US FLOW <flow> \t<status> \t<token> */
    const char* flowText = strstr(text, " FLOW ");
    const char* tab = flowText ? strchr(flowText, '\t') : NULL;
    const double flow = flowText ? strtod(flowText + 6, NULL) : 0.0;
    const long replyStatus = tab ? strtol(tab + 1, NULL, 10) : -1;
    int bad = 0;
    if (!flowText || !tab) bad = Fail("the reply has no FLOW and status");
    if (replyStatus != 0) bad = Fail("the reply's status is not 0");
    if (!(flow > 0.0)) bad = Fail("the reply's flow is not above 0");
    printf("%.*s\n", 120, text);
    memset(text, 0, kObjectSize);
    memcpy(text, "QV7STOP", 7);
    waitpid(pid, &status, 0);
    shm_unlink(object);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      bad = Fail("the service did not end with status 0 on QV7STOP");
    return bad;
  }
}
