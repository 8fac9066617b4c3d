// SPDX-License-Identifier: GPL-3.0-or-later
/* The least a listing file must cost, as a process of its own for bench_listingwindow:
 *   listing_floor FOLDER FILE
 * reads FOLDER and its first 200 subfolders once each, asks each entry once with statx, reads
 * the first 20,001 bytes of each file (the header probe's read), writes a line per file and
 * folder into a temporary file beside FILE, syncs it and renames it into place, and prints the
 * nanoseconds that took. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static long long now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static char* out;
static size_t outSize, outRoom;

static void append(const char* text, int n) {
    if (n <= 0)
        return;
    if (outSize + (size_t)n > outRoom) {
        outRoom = (outSize + (size_t)n) * 2;
        out = realloc(out, outRoom);
        if (!out)
            exit(1);
    }
    memcpy(out + outSize, text, (size_t)n);
    outSize += (size_t)n;
}

static char header[20001];

/* A line for each file of the folder open as `dir`; the first 200 subfolders' names go into
 * `folders` when it is given, each with its own line. */
static void listFolder(int dir, const char* prefix, char** folders, int* folderCount) {
    DIR* d = fdopendir(dup(dir));
    if (!d)
        return;
    char line[1024];
    for (struct dirent* e; (e = readdir(d));) {
        if (e->d_name[0] == '.')
            continue;
        struct statx stx;
        if (statx(dir, e->d_name, 0, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
            continue;
        if (S_ISDIR(stx.stx_mode)) {
            if (folders && *folderCount < 200) {
                folders[(*folderCount)++] = strdup(e->d_name);
                append(line, snprintf(line, sizeof line, "<DIR>\t%s\r\n", e->d_name));
            }
            continue;
        }
        const int fd = openat(dir, e->d_name, O_RDONLY | O_NONBLOCK);
        ssize_t got = fd < 0 ? -1 : read(fd, header, sizeof header);
        if (fd >= 0)
            close(fd);
        append(line, snprintf(line, sizeof line, "%s%s\t%lld\t%lld\t %lld\t %zd\r\n", prefix,
                              e->d_name, (long long)stx.stx_btime.tv_sec,
                              (long long)stx.stx_mtime.tv_sec, (long long)stx.stx_size, got));
    }
    closedir(d);
}

int main(int argc, char* argv[]) {
    if (argc < 3)
        return 2;
    const long long start = now();
    const int root = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (root < 0)
        return 1;
    char* folders[200];
    int count = 0;
    listFolder(root, "", folders, &count);
    for (int i = 0; i < count; ++i) {
        const int sub = openat(root, folders[i], O_RDONLY | O_DIRECTORY);
        if (sub < 0)
            continue;
        char prefix[300];
        snprintf(prefix, sizeof prefix, "%s/", folders[i]);
        listFolder(sub, prefix, NULL, NULL);
        close(sub);
    }
    close(root);
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.neu", argv[2]);
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    for (size_t at = 0; at < outSize;) {
        const ssize_t n = write(fd, out + at, outSize - at);
        if (n <= 0)
            return 1;
        at += (size_t)n;
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temporary, argv[2]) != 0)
        return 1;
    printf("%lld\n", now() - start);
    return 0;
}
