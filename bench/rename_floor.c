// SPDX-License-Identifier: GPL-3.0-or-later
/* The least a batch rename must do, as a process of its own for bench_batchwindow:
 *   rename_floor FOLDER
 * reads the folder once and renames each file once without replacing, and prints the
 * nanoseconds that took. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static long long now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const long long start = now();
    DIR* d = opendir(argv[1]);
    if (!d)
        return 1;
    size_t count = 0, room = 1024;
    char** names = malloc(room * sizeof *names);
    for (struct dirent* e; (e = readdir(d));) {
        if (e->d_name[0] == '.')
            continue;
        if (count == room)
            names = realloc(names, (room *= 2) * sizeof *names);
        names[count++] = strdup(e->d_name);
    }
    const int dir = dirfd(d);
    for (size_t i = 0; i < count; ++i) {
        char to[48];
        snprintf(to, sizeof to, "0828_1430 %zu.jpg", i + 1);
        if (syscall(SYS_renameat2, dir, names[i], dir, to, 1 /* RENAME_NOREPLACE */) != 0)
            return 1;
    }
    closedir(d);
    printf("%lld\n", now() - start);
    return 0;
}
