// The three menu items and the toolbar button, each handing its addresses
// to sendToTunelark and showing its answer as a notice.
"use strict";

// Chromium runs this as a service worker; Firefox loads send.js before it.
if (typeof importScripts === "function") importScripts("send.js");

const MENU = {
  link: {id: "tunelark-link", title: "用 Tunelark 下载", contexts: ["link"]},
  page: {id: "tunelark-page", title: "用 Tunelark 下载本页", contexts: ["page"]},
  selection: {id: "tunelark-selection", title: "用 Tunelark 下载选中的链接", contexts: ["selection"]},
};

chrome.runtime.onInstalled.addListener(() => {
  chrome.contextMenus.removeAll(() => {
    for (const item of Object.values(MENU)) chrome.contextMenus.create(item);
  });
});

function tell(text) {
  chrome.notifications.create({type: "basic", iconUrl: "icon-128.png", title: "Tunelark", message: text});
}

// The selection's links: the addresses written in its text, and those of
// the links it covers, read in the page (a selection's text does not hold
// an anchor's address).
async function selectionAddresses(tab, selectionText) {
  const written = addressesInText(selectionText);
  try {
    const [result] = await chrome.scripting.executeScript({
      target: {tabId: tab.id},
      func: () => {
        const selection = window.getSelection();
        const found = [];
        for (let i = 0; i < selection.rangeCount; ++i) {
          const range = selection.getRangeAt(i);
          for (const anchor of document.querySelectorAll("a[href]")) {
            if (range.intersectsNode(anchor)) found.push(anchor.href);
          }
          found.push(range.toString());
        }
        return found;
      },
    });
    const linked = (result && result.result) || [];
    return [...new Set([...linked.flatMap(addressesInText), ...written])];
  } catch (error) {
    return written;  // a page scripts may not enter (the browser's own, the store)
  }
}

// What a menu item sends; the toolbar button sends the page as "page" does.
async function addressesFor(info, tab) {
  switch (info.menuItemId) {
    case MENU.link.id:
      return [info.linkUrl];
    case MENU.page.id:
      return [info.pageUrl || (tab && tab.url)];
    case MENU.selection.id:
      return selectionAddresses(tab, info.selectionText);
    default:
      return [];
  }
}

async function sendFromMenu(info, tab) {
  const line = await sendToTunelark(await addressesFor(info, tab));
  tell(line);
  return line;
}

async function sendPage(tab) {
  const line = await sendToTunelark([tab.url]);
  tell(line);
  return line;
}

chrome.contextMenus.onClicked.addListener((info, tab) => {
  sendFromMenu(info, tab);
});
chrome.action.onClicked.addListener((tab) => {
  sendPage(tab);
});
