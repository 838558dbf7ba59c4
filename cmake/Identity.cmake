# Who and what Tunelark is, for the package, the desktop files, the man
# pages and the Windows version resource. The version itself is the
# project's (project() in the top CMakeLists.txt).
set(TUNELARK_PACKAGE_NAME tunelark)
set(TUNELARK_APP_ID org.tunelark.Tunelark)
set(TUNELARK_VENDOR "the Tunelark developers")
set(TUNELARK_COPYRIGHT "Copyright (c) 2026 ${TUNELARK_VENDOR}")
set(TUNELARK_MAINTAINER "Tunelark developers <dev@tunelark.invalid>")
set(TUNELARK_HOMEPAGE "https://github.com/tunelark/tunelark")
set(TUNELARK_SCREENSHOT_URL
    "https://raw.githubusercontent.com/tunelark/tunelark/v${PROJECT_VERSION}/docs/screenshot.png")
# The day this version was released, in the metainfo, the changelog and the
# man pages' footers.
set(TUNELARK_RELEASE_DATE 2026-12-12)
set(TUNELARK_SUMMARY "Song play page to audio address")
set(TUNELARK_SUMMARY_ZH "从舞曲网站的播放页得到音频地址")
# The browser extension and its native host: the host's name, as the
# extension asks for it (browser-extension/send.js says it too), and the
# extension's IDs each browser knows it by, the only ones the host's
# manifests let in. Chromium's follows from the `key` in
# browser-extension/manifest.json, Firefox's is written there.
set(TUNELARK_BROWSER_HOST_NAME org.tunelark.tunelark)
set(TUNELARK_CHROMIUM_EXTENSION_ID afkkhpndokefbhohbjabomohlpbkfnio)
set(TUNELARK_FIREFOX_EXTENSION_ID browser-extension@tunelark.invalid)
