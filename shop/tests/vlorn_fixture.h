// A small shop in a temporary directory for in-process tests.
#pragma once

#include "vlorn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "zvtest.h"

// Builds a shop called acme with two items on disk, loads its configuration into the global
// merchant list, and lets tests collect what the shop code prints. SetUp must write the files and
// set basedir before configure runs. Tests that rewrite acme.config afterwards have to make a new
// list and call configure again.
struct ShopFixture : ::testing::Test {
    zvtest::TempDir dir;
    std::string main;

    void SetUp() override
    {
        main = dir.path().string() + "/m/";
        for (const char *d : {"config", "m/items/temp", "m/cache", "m/pages"})
            std::filesystem::create_directories(dir.file(d));
        snprintf(basedir, sizeof basedir, "%s/", dir.path().c_str());
        dir.write("config/acme.config", "main: " + main +
                                            "\nname: Acme\nmerchant: acm\nstate: NY\ntax: 8.875\nfixed: 1.50\n");
        // Lines after a choice belong to that choice: Large has its own id and a price of 200
        // cents, while the item's price stays 1250.
        dir.write("m/items/shirt",
                  "id: SH1\nname: Blue shirt\nprice: 12.5\nweight: 0.5\n"
                  "option: Size\nchoice: Small\nprice: 0\nchoice: Large\nid: SH1-L\nprice: 2.00\nendoption:\n");
        dir.write("m/items/card", "id: GC\nname: Gift. card\nprice: 10\ntaxable: 0\nsoftgood: no\n"
                                  "option: Kind\nchoice: Paper\nchoice: Mail\nsoftgood: yes\nfilename: c.pdf\n"
                                  "keygen: k1\nendoption:\n");
        merchant = newlist();
        configure("acme");
    }
    void TearDown() override
    {
        sfreeall();
        // The list belongs to the finished test, so the global must not go on pointing at it.
        merchant = nullptr;
    }

    // Captures what fn writes to standard output.
    template <class F>
    std::string capture(F fn)
    {
        fflush(stdout);
        char *buf = nullptr;
        size_t len = 0;
        // Only output through the stdout stream is caught, not direct writes to the file
        // descriptor. The buffer is complete once the stream is flushed or closed, and the caller
        // has to free it.
        FILE *mem = open_memstream(&buf, &len);
        FILE *old = stdout;
        stdout = mem;
        fn();
        fflush(stdout);
        stdout = old;
        fclose(mem);
        std::string out(buf, len);
        free(buf);
        return out;
    }
};
