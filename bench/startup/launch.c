/* Starts a program and reports, from outside it, how long it took until its
 * first top-level window of the given size was mapped, and its peak resident
 * memory a moment later.
 *
 *   startup_launch WIDTH HEIGHT SETTLE_MS PROGRAM [ARGS...]
 *
 * Prints "<milliseconds to mapped> <VmHWM in kB> <CPU milliseconds to mapped>"
 * and ends the program. The CPU time (all its threads, from the scheduler's
 * own count) moves far less with the machine's load than the wall time. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long PeakKb(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kb = strtol(line + 6, NULL, 10);
    fclose(f);
    return kb;
}

/* Nanoseconds on a CPU so far, summed over the process's threads. */
static double CpuMs(pid_t pid)
{
    char path[64], file[400];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks)
        return -1;
    double ns = 0;
    struct dirent* t;
    while ((t = readdir(tasks))) {
        if (t->d_name[0] == '.')
            continue;
        snprintf(file, sizeof file, "%s/%s/schedstat", path, t->d_name);
        FILE* f = fopen(file, "r");
        unsigned long long run = 0;
        if (f && fscanf(f, "%llu", &run) == 1)
            ns += (double)run;
        if (f)
            fclose(f);
    }
    closedir(tasks);
    return ns / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int width = atoi(argv[1]), height = atoi(argv[2]), settle = atoi(argv[3]);
    Display* dpy = NULL;
    for (int tries = 0; !dpy && tries < 100; ++tries) /* the server may still be starting */
        if (!(dpy = XOpenDisplay(NULL)))
            usleep(20000);
    if (!dpy) {
        fprintf(stderr, "cannot open display\n");
        return 2;
    }
    /* Top-level windows are the root's children (a window manager reparents
     * them, so watch their own structure too once created). */
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = Now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    double mapped = -1, cpu = -1;
    const double deadline = start + 20000;
    while (mapped < 0 && Now() < deadline) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && e.xcreatewindow.width == width && e.xcreatewindow.height == height)
                XSelectInput(dpy, e.xcreatewindow.window, StructureNotifyMask);
            if (e.type == MapNotify && mapped < 0) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dpy, e.xmap.window, &a) && a.width == width && a.height == height &&
                    !a.override_redirect) {
                    mapped = Now();
                    cpu = CpuMs(pid);
                }
            }
        }
        if (mapped < 0) {
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                fprintf(stderr, "%s ended before showing a window\n", argv[4]);
                return 1;
            }
            struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
            poll(&fd, 1, 5);
        }
    }
    if (mapped < 0) {
        fprintf(stderr, "no window of %dx%d within 20 s\n", width, height);
        kill(pid, SIGKILL);
        return 1;
    }
    usleep(settle * 1000);
    const long kb = PeakKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    printf("%.2f %ld %.2f\n", mapped - start, kb, cpu);
    XCloseDisplay(dpy);
    return 0;
}
