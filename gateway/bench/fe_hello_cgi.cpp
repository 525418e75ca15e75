// The smallest CGI program: the benchmark's yardstick for what the web server's CGI costs.
#include <cstdio>

int main() {
    fputs("Content-type: text/html\n\n<P>hello</P>\n", stdout);
    return 0;
}
