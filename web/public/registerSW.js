// Registers the offline worker once the page has loaded. Pages on a non-web scheme (the desktop
// host's embedded files) cannot have one; that is expected and stays quiet.
if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
  window.addEventListener("load", function () {
    navigator.serviceWorker.register("/sw.js", { scope: "/" }).catch(function () {});
  });
}
