"""The balance report: automatic battles and a career played through the
headless runner, and the page that charts them."""
