// What the menu items and the toolbar button send, and how: the addresses
// go to the native host by name, and what it answers is shown to the user.
// The host is the one named in its manifests; only this extension's ID is
// listed there, so no web page can reach it.
"use strict";

const TUNELARK_HOST = "org.tunelark.tunelark";
const MISSING_HOST = "没有找到 Tunelark，请先安装";

// Every http and https address in a selected text, in order, each once.
// The same ends as the program's own paste: a blank, a quote, an angle
// bracket or a full-width character ends an address.
function addressesInText(text) {
  const found = (text || "").match(/https?:\/\/[^\s"'<>\u0080-\uffff]+/gi) || [];
  const trimmed = found.map((address) => address.replace(/[.,;:!?)\]}]+$/, ""));
  return [...new Set(trimmed)].filter((address) => /^https?:\/\/./i.test(address));
}

// The host's answer as a short Chinese line.
function describeAnswer(answer) {
  if (answer && answer.ok) return `已交给 Tunelark：添加 ${answer.added} 首，跳过 ${answer.skipped} 首`;
  return `Tunelark 没有接受：${(answer && answer.error) || "未知原因"}`;
}

// Whether a failed sendNativeMessage means there is no host to start.
function isMissingHost(message) {
  return /not found|no such native application|specified native messaging host|access to the specified native messaging host is forbidden/i.test(
    message || "");
}

// Sends the addresses and resolves to the line to show; never rejects.
async function sendToTunelark(addresses) {
  const taken = (addresses || []).filter((address) => /^https?:\/\/./i.test(address));
  if (taken.length === 0) return "没有可下载的网址（只接受 http 和 https）";
  try {
    const answer = await chrome.runtime.sendNativeMessage(TUNELARK_HOST, {addresses: taken});
    return describeAnswer(answer);
  } catch (error) {
    const message = (error && error.message) || String(error);
    return isMissingHost(message) ? MISSING_HOST : `发送失败：${message}`;
  }
}

if (typeof module !== "undefined") module.exports = {addressesInText, describeAnswer, isMissingHost};
