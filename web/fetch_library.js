// The JavaScript the browser's HTTP client calls (linked with --js-library).
mergeInto(LibraryManager.library, {
  // Aborts the request of a fetch (its `id`); the request then calls back no more.
  kovra_fetch_abort__deps: ['$Fetch'],
  kovra_fetch_abort: function(id) {
    const xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
  },
});
