#!/usr/bin/env bash
# The page's test (page_test.mjs) and the level workshop's (workshop_test.mjs): builds the page
# with web.sh, installs chromium and puppeteer-core when they are missing, and runs the tests
# against the native build in build/release, which must be built (test.sh builds it first). Screenshots and traces go to
# build/web-test/ and build/workshop-test/.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash cmake/install-packages.sh chromium
command -v npm >/dev/null || bash cmake/install-packages.sh npm
bash web.sh build
# The browser is Debian's: puppeteer downloads none.
export PUPPETEER_SKIP_DOWNLOAD=1
[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm install --no-audit --no-fund --loglevel=error)
node tests/web/page_test.mjs build/web build/release build/web-test
node tests/web/workshop_test.mjs build/web build/release build/workshop-test
